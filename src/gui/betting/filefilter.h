#pragma once

#include <QString>
#include <QStringList>
#include <string_view>

#include "gui/widgets/convert.h"

namespace velbrook::gui {

// A file filter of "text|pattern" pairs joined by "|" (as the core gives them) in the file
// dialog's form "text (pattern);;...": a text's own parenthesised part gives way to the pattern,
// so the dialog always filters by the pattern the pair names.
inline QString QtFileFilter(std::string_view pairs) {
    const QStringList parts = qs(pairs).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i];
        const qsizetype open = text.indexOf(QLatin1Char('('));
        if (open >= 0) text.truncate(open);
        filters << text.trimmed() + QStringLiteral(" (") + parts[i + 1].trimmed() + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace velbrook::gui
