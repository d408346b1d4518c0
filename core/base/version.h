// The version label stored in every save.
#pragma once

#include <string>

extern const char* const FN_VERSION_TXT;  // "txt_stamp.txt"
extern std::string Version_Txt;           // first line of the stamp file
extern std::string Version_All;           // the full label

extern const char* const VERSION_GENERATE_TAG;
extern const char* const VERSION_START_TAG;
extern const char* const VERSION_RUNNING_TAG;

void Load_Version();

void InitVersion();
void DoneVersion();
