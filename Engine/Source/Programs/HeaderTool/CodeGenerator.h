// Writes the generated headers and sources of one module from its parsed declarations.
#pragma once

#include "HeaderModel.h"
#include "TypeRegistry.h"
#include <optional>

struct FGeneratedFile
{
	std::string Path;
	std::string Text;
};

struct FModuleDecls
{
	std::string Module;
	std::string ApiMacro;
	std::vector<FHeaderDecls> Headers;
};

// Resolves class flags and configuration names (bases first) and adds the module's types to Registry.
std::optional<FHeaderError> RegisterModuleTypes(FModuleDecls& Module, FTypeRegistry& Registry);

std::optional<FHeaderError> GenerateModule(const FModuleDecls& Module, const FTypeRegistry& Registry, const std::string& IncludeDir,
	const std::string& SourceDir, std::vector<FGeneratedFile>& OutFiles);
