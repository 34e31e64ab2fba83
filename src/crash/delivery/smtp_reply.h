#pragma once
// Reading SMTP replies (RFC 5321, 4.2): a reply is one or more lines; every line but
// the last has "-" after its code.

#include <string_view>

namespace tessalo {

// The number formed by the reply's leading digits; -1 when it has none.
int ReplyCode(std::string_view reply);

// True when the text received so far ends with the last line of a reply.
bool IsCompleteReply(std::string_view received);

// True when an EHLO reply names the extension keyword (any case), e.g. "STARTTLS".
bool OffersExtension(std::string_view ehloReply, std::string_view keyword);

}  // namespace tessalo
