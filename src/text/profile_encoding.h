// The encodings a settings file may come in. Windows editors save with a
// byte-order mark, and the platform's own profile functions read such files,
// so ours do too. The program itself works in 8-bit text (UTF-8 here).
#pragma once

#include <string>
#include <string_view>

namespace ini {

enum class TextEncoding { kBytes, kUtf8Mark, kUtf16Le, kUtf16Be };

// Works out the file's encoding from its mark and turns its bytes into 8-bit
// text in place: the mark goes, UTF-16 becomes UTF-8.
TextEncoding DecodeText(std::string& bytes);

// The file's bytes for the text, in the encoding the file had, mark and all.
std::string EncodeText(std::string_view text, TextEncoding encoding);

}  // namespace ini
