#pragma once
// Drive letters and numbers, and the path arithmetic of the folder services.

#include <string>
#include <string_view>

namespace tessalo {

// 1 for A (either case) up to 26 for Z.
int DriveNumber(char letter);
// 'A' for 1 up to 'Z' for 26.
char DriveLetterOf(int driveNumber);
// The root folder of a drive: the letter followed by ":\".
std::string DriveRoot(char letter);

// The path without one trailing "\".
std::string WithoutTrailingDelimiter(std::string_view path);
// Everything up to and including the last "\" or ":"; empty when there is neither.
std::string FolderPartOf(std::string_view path);
// Paths of two or more characters that end in a blank never name a folder.
bool EndsInBlank(std::string_view path);

}  // namespace tessalo
