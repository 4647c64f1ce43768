// Keep-first rule of the reader's error words.
#pragma once

namespace catv5::reader {

// 0 clears the word; a non-zero code is stored only when the word is 0 or 2009,
// so the first real failure of a sequence survives.
inline void KeepFirstError(int& word, int code) {
  if (code == 0 || word == 0 || word == 2009) word = code;
}

}  // namespace catv5::reader
