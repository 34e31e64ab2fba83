#pragma once
// What the general part of a report says, as gathered from the system and the exception.
// Empty texts stand for sources that were missing.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "crash/report/report_formats.h"

namespace tessalo {

struct TPrivilege {
  std::string name;
  bool enabled = false;
};

struct TNetworkAdapter {
  std::string ipAddress;  // dotted, or empty when unknown
  std::string subnetMask;
  std::string gateway;
  std::string dns1;
  std::string dns2;
  bool dhcp = false;
};

struct TApplicationFacts {
  TReportTime startTime;
  std::string fileName;  // without path
  std::string description;
  std::string version;  // "1.2.3.4"; "0.0.0.0" counts as missing
  std::string parameters;
  std::optional<TReportTime> compiled;
  uint64_t upSeconds = 0;
};

struct TExceptionFacts {
  TReportTime time;
  uint64_t address = 0;
  std::string moduleName;
  std::string moduleDescription;
  std::string moduleVersion;
  std::string typeName;  // empty: not a valid exception object
  std::string message;   // already rebuilt for access violations
  bool isExceptionObject = true;
};

struct TUserFacts {
  std::string logonName;
  std::string owner;
  std::string email;
  std::string company;
  std::vector<TPrivilege> privileges;
};

struct TActiveControlFacts {
  bool windowed = true;  // console and web-server programs have no such group
  std::string formClass;
  std::string formText;
  std::string controlClass;
  std::string controlText;
};

struct TComputerFacts {
  std::string name;
  uint64_t totalMemory = 0;
  uint64_t freeMemory = 0;
  uint64_t totalDisk = 0;
  uint64_t freeDisk = 0;
  uint64_t upSeconds = 0;
  std::string processor;
  int screenWidth = 0;
  int screenHeight = 0;
  int bitsPerPixel = 0;
  int dpi = 0;
  std::string videoCard;
  std::string printer;
};

struct TSystemFacts {
  std::string type;  // "Microsoft Windows XP (64 bit)"
  uint32_t build = 0;
  std::string update;
  std::string language;
  uint32_t charset = 0;
};

struct TReportFacts {
  TApplicationFacts application;
  TExceptionFacts exception;
  std::string exceptionId;
  TUserFacts user;
  TActiveControlFacts controls;
  TComputerFacts computer;
  TSystemFacts system;
  std::vector<TNetworkAdapter> adapters;
  std::vector<std::pair<std::string, std::string>> customData;
  std::string steps;  // what the user did, empty when not asked
};

}  // namespace tessalo
