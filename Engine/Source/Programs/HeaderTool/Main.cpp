// Placeholder generator: writes empty outputs until the real tool lands.
#include <fstream>
#include <string>
#include <filesystem>
int main(int argc, char** argv)
{
	std::string Module, Inc, Src, Headers;
	for (int i = 1; i + 1 < argc; i += 2)
	{
		std::string Key = argv[i];
		if (Key == "--module") Module = argv[i + 1];
		if (Key == "--inc") Inc = argv[i + 1];
		if (Key == "--src") Src = argv[i + 1];
		if (Key == "--headers") Headers = argv[i + 1];
	}
	std::filesystem::create_directories(Inc);
	std::filesystem::create_directories(Src);
	std::ifstream List(Headers);
	std::string Line;
	while (std::getline(List, Line))
	{
		if (Line.empty()) continue;
		std::string Base = std::filesystem::path(Line).stem().string();
		std::ofstream(Inc + "/" + Base + ".generated.h") << "#pragma once\n";
		std::ofstream(Src + "/" + Base + ".gen.cpp") << "\n";
	}
	std::ofstream(Src + "/" + Module + ".init.gen.cpp") << "\n";
	return 0;
}
