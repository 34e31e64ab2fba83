// A library whose embedded debug names are protected: it tells the reporter its password
// through the exported event. The tests give copies of it their own FLDATA resource.
#include <cstring>

extern "C" __declspec(dllexport) void Faultlog_PasswordRequestEvent(char* password) {
  std::strcpy(password, "module secret");
}
