/*
 * Builds the version label at start-up from fixed text and the stamp file's first line;
 * Version_All stays empty until Load_Version runs.
 */
#include "core/base/version.h"

#include <cstdio>

#include "core/base/startup.h"
#include "platform/files.h"

const char* const FN_VERSION_TXT = "txt_stamp.txt";
std::string Version_Txt;
std::string Version_All;

const char* const VERSION_GENERATE_TAG = "VERSION_GENERATE";
const char* const VERSION_START_TAG = "VERSION_START";
const char* const VERSION_RUNNING_TAG = "VERSION_RUNNING";

void Load_Version() {
  Version_Txt.clear();
  if (std::FILE* f = plat::OpenFile(FN_VERSION_TXT, "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n' && Version_Txt.size() < 255)
      Version_Txt.push_back(static_cast<char>(c));
    std::fclose(f);
    // Binary mode keeps the "\r" of a CRLF line end, so it is cut here.
    if (!Version_Txt.empty() && Version_Txt.back() == '\r') Version_Txt.pop_back();
  }
  // With no stamp file the label simply ends at "MSG:".
  Version_All = std::string("1.100") + " BIN:" + " I18N 2016031801" + " MSG:" + Version_Txt;
}

void InitVersion() {
  UnitStartLine("version.pp");
  Load_Version();
}

void DoneVersion() { UnitDoneLine("version.pp"); }
