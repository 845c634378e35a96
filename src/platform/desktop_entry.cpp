#include "platform/desktop_entry.h"

#include <stdexcept>

namespace quorvel::platform {

namespace {

bool needsQuoting(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`=");
    return reserved.contains(c);
}

/// The key's value, reversing the string-value escapes (\s \n \t \r \\).
QString unescapeValue(const QString &value)
{
    QString result;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            result += next == u's' ? QChar(u' ')
                : next == u'n'     ? QChar(u'\n')
                : next == u't'     ? QChar(u'\t')
                : next == u'r'     ? QChar(u'\r')
                                   : next;
        } else {
            result += value[i];
        }
    }
    return result;
}

QString entryValue(const QString &text, const QString &key)
{
    bool inMainGroup = false;
    QString found;
    for (const auto &raw : text.split(u'\n')) {
        const auto line = raw.trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const auto equals = line.indexOf(u'=');
        if (inMainGroup && equals > 0 && line.left(equals).trimmed() == key)
            found = unescapeValue(line.mid(equals + 1).trimmed());
    }
    return found;
}

} // namespace

QString desktopExecArgument(const QString &argument)
{
    if (argument.contains(u'\n') || argument.contains(u'\r'))
        throw std::invalid_argument("a desktop entry cannot start a program whose path holds a line break");
    QString quoted = argument;
    quoted.replace(u'%', QStringLiteral("%%"));
    bool quote = quoted.isEmpty();
    for (QChar c : quoted)
        quote = quote || needsQuoting(c);
    if (quote) {
        QString inner;
        for (QChar c : quoted) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                inner += u'\\';
            inner += c;
        }
        quoted = u'"' + inner + u'"';
    }
    // The Exec value is itself a string value, whose backslashes are escaped again.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return quoted;
}

QString urlHandlerDesktopEntry(const QString &appName, const QString &executable, const QStringList &schemes)
{
    QStringList mimeTypes;
    for (const auto &scheme : schemes)
        mimeTypes.append(QStringLiteral("x-scheme-handler/") + scheme);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2 %u\n"
                          "MimeType=%3;\n"
                          "NoDisplay=true\n"
                          "Terminal=false\n")
        .arg(appName, desktopExecArgument(executable), mimeTypes.join(u';'));
}

QString autostartDesktopEntry(const QString &appName, const QString &executable)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(appName, desktopExecArgument(executable));
}

bool isAutostartEntryEnabled(const QString &text, const QString &executable)
{
    QString expected;
    try {
        expected = desktopExecArgument(executable);
    } catch (const std::invalid_argument &) {
        return false;
    }
    return entryValue(text, QStringLiteral("Exec")) == unescapeValue(expected)
        && entryValue(text, QStringLiteral("Hidden")) != QLatin1String("true")
        && entryValue(text, QStringLiteral("X-GNOME-Autostart-enabled")) != QLatin1String("false");
}

} // namespace quorvel::platform
