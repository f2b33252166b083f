// The header tool: reads a module's annotated headers and writes its reflection code into the build
// tree. Usage:
//   QuorvaneHeaderTool --module Name --api API_MACRO --inc Dir --src Dir --headers ListFile
//                      [--manifest Out] [--deps Manifest,Manifest...]
// A header it cannot read stops it with "<file>:<line>: error: <message>" and exit code 1.
#include "CodeGenerator.h"
#include "HeaderParser.h"
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
	// Runs the header tool from start to finish: read the options, load the manifests of other
	// modules, tokenize and parse each listed header, register the module's types, generate the
	// code and write the results. The parsed headers gather in one FModuleDecls and the known
	// types in one FTypeRegistry, which the later steps share. A failing step ends the run, and no
	// output is written before generation has succeeded, so an unreadable header leaves earlier
	// outputs as they were. Exit code 2 means bad options and 1 another reported failure.
	bool ReadFile(const std::string& Path, std::string& Out)
	{
		std::ifstream File(Path, std::ios::binary);
		if (!File)
		{
			return false;
		}
		std::ostringstream Text;
		Text << File.rdbuf();
		Out = Text.str();
		return true;
	}

	// Rewrites a file only when its text changes, so that unchanged outputs do not trigger rebuilds.
	bool WriteIfChanged(const std::string& Path, const std::string& Text)
	{
		std::string Existing;
		// Reading and writing are both binary, so the comparison is byte for byte. A file that
		// does not exist yet fails to read and is written below.
		if (ReadFile(Path, Existing) && Existing == Text)
		{
			return true;
		}
		std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
		std::ofstream File(Path, std::ios::binary | std::ios::trunc);
		File << Text;
		return bool(File);
	}

	int Report(const FHeaderError& Error)
	{
		std::cerr << Error.File << ":" << Error.Line << ": error: " << Error.Message << std::endl;
		return 1;
	}
}

int main(int Argc, char** Argv)
{
	std::string Module, Api, IncludeDir, SourceDir, HeaderList, ManifestOut, Deps;
	for (int Index = 1; Index < Argc; ++Index)
	{
		const std::string Key = Argv[Index];
		// Every option takes a value, so a lone last word is an error whatever its name.
		if (Index + 1 >= Argc)
		{
			std::cerr << "QuorvaneHeaderTool: missing value after " << Key << std::endl;
			return 2;
		}
		const std::string Value = Argv[++Index];
		if (Key == "--module") Module = Value;
		else if (Key == "--api") Api = Value;
		else if (Key == "--inc") IncludeDir = Value;
		else if (Key == "--src") SourceDir = Value;
		else if (Key == "--headers") HeaderList = Value;
		else if (Key == "--manifest") ManifestOut = Value;
		else if (Key == "--deps") Deps = Value;
		else
		{
			std::cerr << "QuorvaneHeaderTool: unknown option " << Key << std::endl;
			return 2;
		}
	}
	if (Module.empty() || IncludeDir.empty() || SourceDir.empty() || HeaderList.empty())
	{
		std::cerr << "usage: QuorvaneHeaderTool --module Name --api API --inc Dir --src Dir --headers ListFile [--manifest Out] [--deps A,B]" << std::endl;
		return 2;
	}

	FTypeRegistry Registry;
	std::stringstream DepList(Deps);
	std::string Dep;
	// The manifests go in before the module's own types are registered, because its classes can
	// derive from classes listed there. Empty pieces, as in A,,B, are skipped.
	while (std::getline(DepList, Dep, ','))
	{
		std::string Error;
		if (!Dep.empty() && !Registry.LoadManifest(Dep, Error))
		{
			std::cerr << "QuorvaneHeaderTool: " << Error << std::endl;
			return 1;
		}
	}

	std::string ListText;
	if (!ReadFile(HeaderList, ListText))
	{
		std::cerr << "QuorvaneHeaderTool: cannot read " << HeaderList << std::endl;
		return 1;
	}
	FModuleDecls Decls;
	Decls.Module = Module;
	Decls.ApiMacro = Api.empty() ? "NO_API" : Api;
	std::stringstream Lines(ListText);
	std::string Path;
	while (std::getline(Lines, Path))
	{
		if (Path.empty())
		{
			continue;
		}
		std::string Text;
		if (!ReadFile(Path, Text))
		{
			return Report(FHeaderError{Path, 0, "cannot read the header"});
		}
		std::vector<FToken> Tokens;
		if (auto Error = TokenizeHeader(Path, Text, Tokens))
		{
			return Report(*Error);
		}
		FHeaderDecls Header;
		if (auto Error = ParseHeader(Path, Tokens, Header))
		{
			return Report(*Error);
		}
		Decls.Headers.push_back(std::move(Header));
	}

	// Registration waits until all headers are parsed, so it sees the whole module at once, and
	// generation then works from the filled registry.
	if (auto Error = RegisterModuleTypes(Decls, Registry))
	{
		return Report(*Error);
	}
	std::vector<FGeneratedFile> Files;
	if (auto Error = GenerateModule(Decls, Registry, IncludeDir, SourceDir, Files))
	{
		return Report(*Error);
	}
	if (!ManifestOut.empty())
	{
		// The manifest lists the types that registration added, so it is built after that step.
		Files.push_back({ManifestOut, Registry.WriteManifest(Module)});
	}
	for (const FGeneratedFile& File : Files)
	{
		if (!WriteIfChanged(File.Path, File.Text))
		{
			std::cerr << "QuorvaneHeaderTool: cannot write " << File.Path << std::endl;
			return 1;
		}
	}
	return 0;
}
