/*
 * Turns a font name asked for by a window into a family that is installed. A fixed alias table
 * gives each known name up to three candidates in order of preference. Candidates are checked
 * against the font database's family list, ignoring case.
 */
#include "render/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <array>
#include <utility>

namespace velbrook::render {
namespace {

struct Alias {
    std::string_view name;
    std::array<const char16_t*, 3> candidates;
};

// Candidates in order of preference; the first installed one wins.
constexpr std::array<Alias, 4> kAliases{{
    {"ＭＳ ゴシック", {u"IPAGothic", u"Noto Sans Mono CJK JP", u"VL Gothic"}},
    {"ＭＳ Ｐゴシック", {u"IPAPGothic", u"Noto Sans CJK JP", u"VL PGothic"}},
    {"ＭＳ 明朝", {u"IPAMincho", u"Noto Serif CJK JP", u"IPAGothic"}},
    {"ＭＳ Ｐ明朝", {u"IPAPMincho", u"Noto Serif CJK JP", u"IPAPGothic"}},
}};

// Walks the candidates in array order and returns the first whose family is installed. Returns an
// empty string when none is.
QString firstInstalled(const QStringList& installed, const std::array<const char16_t*, 3>& candidates) {
    for (const char16_t* c : candidates) {
        QString family = QString::fromUtf16(c);
        if (installed.contains(family, Qt::CaseInsensitive)) return family;
    }
    return {};
}

}  // namespace

// There are three steps. An alias name tries its own candidates first. The asked name is then kept
// if it is installed. Last come the first alias's candidates. When nothing is found, the asked
// name is returned unchanged, so an empty name with no gothic installed stays empty.
QString mapFontFamily(std::string_view name) {
    const QStringList installed = QFontDatabase::families();
    for (const Alias& a : kAliases) {
        if (a.name == name) {
            QString f = firstInstalled(installed, a.candidates);
            if (!f.isEmpty()) return f;
        }
    }
    QString asked = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (!asked.isEmpty() && installed.contains(asked, Qt::CaseInsensitive)) return asked;
    QString gothic = firstInstalled(installed, kAliases[0].candidates);
    return gothic.isEmpty() ? asked : gothic;
}

QFont windowFont(std::string_view name, double points) {
    QFont f(mapFontFamily(name));
    if (points > 0) f.setPointSizeF(points);
    return f;
}

}  // namespace velbrook::render
