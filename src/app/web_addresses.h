#pragma once
// The maker's web pages, opened through the shell.

namespace tessalo {

inline constexpr char kHomePageAddress[] = "https://www.tessalo.com/";
inline constexpr char kSupportForumAddress[] = "https://www.tessalo.com/forum/viewforum.php?f=27";

}  // namespace tessalo
