#pragma once
// Colours of the controller's log lines, as 0x00BBGGRR values.
namespace KoloryLogu {
inline constexpr unsigned Czarny = 0x000000;    // connect and disconnect
inline constexpr unsigned Turkusowy = 0x808000; // frames sent
inline constexpr unsigned Niebieski = 0xFF0000; // frames received and notes
inline constexpr unsigned Szary = 0x808080;     // the description of each request sent
inline constexpr unsigned Czerwony = 0x0000FF;  // errors
inline constexpr unsigned Zielony = 0x008000;   // success and auto-search
inline constexpr unsigned Fioletowy = 0x800080; // calibration stopped, settings test started
inline constexpr unsigned Purpurowy = 0xFF00FF; // calibration results written
} // namespace KoloryLogu
