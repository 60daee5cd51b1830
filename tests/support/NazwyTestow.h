#pragma once
// Readable, stable names for the cases of parameterised suites. Without a name
// generator and a PrintTo, `ctest -N` lists a case by the raw bytes of its
// struct, which change from build to build, so `ctest -R` cannot find it.
#include <cctype>
#include <string>
#include <string_view>

// A case's own description as a name gtest accepts: its words joined in
// CamelCase, everything but letters and digits dropped ("petrol/gas switch"
// becomes "PetrolGasSwitch").
inline std::string NazwaTestu(std::string_view opis) {
    std::string nazwa;
    bool nowy = true;
    for (char c : opis) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            nowy = true;
            continue;
        }
        nazwa += nowy ? static_cast<char>(std::toupper(u)) : c;
        nowy = false;
    }
    return nazwa.empty() ? std::string("Bez_nazwy") : nazwa;
}
