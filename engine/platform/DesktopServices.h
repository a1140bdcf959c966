#pragma once
// The phone services the app shell asks the desktop for: the locale, time zone and country, opening a
// web address in the system browser, and the clipboard.
//
// QueryLocale reads the environment the way the C library does (LC_ALL, then LC_MESSAGES, then LANG;
// "de_AT.UTF-8" is language "de", country "AT"); "C", "POSIX" and nothing at all give no language.
// The time zone's name is TZ when set, else the zone /etc/localtime links to ("Europe/Vienna"), else
// /etc/timezone; its time text is the current offset from UTC ("+01:00").
//
// OpenExternalUrl takes http and https addresses only, of printable characters without spaces (what a
// percent-encoded address is), and hands them to `xdg-open` as one argument of an argument vector:
// no shell ever sees the address. It does not wait for the browser. The opener can be replaced (tests).
//
// Main thread.

#include <functional>
#include <string>
#include <string_view>

namespace zorvo::platform
{
struct LocaleInfo
{
    std::string languageCode; // ISO 639 ("en"); empty when the desktop names none
    std::string countryCode;  // ISO 3166 ("US"); empty when none
    std::string timeZone;     // "Europe/Vienna"; empty when unknown
    std::string timeZoneTime; // the offset from UTC now, "+01:00"
};

LocaleInfo QueryLocale();
// The same from the three locale variables, in the C library's order (for tests).
LocaleInfo ParseLocale(std::string_view lcAll, std::string_view lcMessages, std::string_view lang);

// Whether url may be opened: http or https, a host, printable ASCII without spaces or quotes.
bool IsOpenableUrl(std::string_view url);
// Opens url in the system browser; false (with a log line, without the query) when it is refused or
// the opener cannot start.
bool OpenExternalUrl(const std::string& url);
using UrlOpener = std::function<bool(const std::string& url)>;
// Replaces the opener (null: back to xdg-open). Only addresses IsOpenableUrl accepts reach it.
void SetUrlOpener(UrlOpener opener);

// Puts text on the desktop's clipboard; false without a video subsystem. Replaceable like the opener.
bool SetClipboardText(const std::string& text);
void SetClipboardWriter(std::function<bool(const std::string&)> writer);
} // namespace zorvo::platform
