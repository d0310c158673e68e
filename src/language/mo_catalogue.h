// A compiled gettext catalogue (.mo), read by the program itself: libintl
// would find a translation only for a locale the system has generated, keep
// it in process-wide state and is not there in the page, while the program
// needs neither the system's locales nor the C library's idea of the
// language, only English text to its translation.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class mo_catalogue {
public:
    // Reads the catalogue's bytes; false (and an empty catalogue) when they
    // are not a .mo file or an entry runs outside them, with *why saying so.
    bool read(const std::vector<uint8_t>& bytes, std::string* why);
    bool load_file(const std::string& path, std::string* why);

    // The translation of the English text, exactly as stored (UTF-8), or
    // nullptr when there is none. The header (empty msgid) and entries left
    // untranslated are not translations.
    const std::string* find(const std::string& english) const;
    size_t size() const { return texts_.size(); }
    template <class Visit>
    void for_each(Visit visit) const {
        for (const auto& [english, translated] : texts_) visit(english, translated);
    }

private:
    std::map<std::string, std::string> texts_;
};
