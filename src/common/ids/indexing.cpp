#include "common/ids/indexing.h"

#include <stdexcept>

namespace quorvel::common {

namespace {

const QString kDigits = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
const QString kSmallestInteger = QStringLiteral("A00000000000000000000000000");
constexpr int kBase = 62;

[[noreturn]] void fail(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

int digitValue(QChar c)
{
    return static_cast<int>(kDigits.indexOf(c));
}

int integerLength(QChar head)
{
    const char16_t h = head.unicode();
    if (h >= u'a' && h <= u'z')
        return h - u'a' + 2;
    if (h >= u'A' && h <= u'Z')
        return u'Z' - h + 2;
    fail(QStringLiteral("Invalid order key head: ") + head);
}

QString integerPart(const QString &key)
{
    if (key.isEmpty())
        fail(QStringLiteral("Invalid order key: ") + key);
    const int length = integerLength(key.front());
    if (length > key.size())
        fail(QStringLiteral("Invalid order key: ") + key);
    return key.left(length);
}

void validateOrderKey(const QString &key)
{
    if (key == kSmallestInteger)
        fail(QStringLiteral("Invalid order key: ") + key);
    const QString integer = integerPart(key);
    // A stored key may have been changed outside the app; a character outside
    // the digits would be read as -1 and give a key out of order.
    for (const QChar c : key) {
        if (digitValue(c) < 0)
            fail(QStringLiteral("Invalid order key: ") + key);
    }
    const QString fraction = key.mid(integer.size());
    if (!fraction.isEmpty() && fraction.back() == u'0')
        fail(QStringLiteral("Invalid order key: ") + key);
}

void validateInteger(const QString &integer)
{
    if (integer.isEmpty() || integer.size() != integerLength(integer.front()))
        fail(QStringLiteral("Invalid integer part of order key: ") + integer);
}

std::optional<QString> incrementInteger(const QString &integer)
{
    validateInteger(integer);
    QChar head = integer.front();
    QString digits = integer.mid(1);
    bool carry = true;
    for (qsizetype i = digits.size() - 1; carry && i >= 0; --i) {
        const int d = digitValue(digits[i]) + 1;
        if (d == kBase) {
            digits[i] = u'0';
        } else {
            digits[i] = kDigits[d];
            carry = false;
        }
    }
    if (!carry)
        return QString(head) + digits;
    if (head == u'Z')
        return QStringLiteral("a0");
    if (head == u'z')
        return std::nullopt;
    head = QChar(head.unicode() + 1);
    if (head > u'a')
        digits += u'0';
    else
        digits.chop(1);
    return QString(head) + digits;
}

std::optional<QString> decrementInteger(const QString &integer)
{
    validateInteger(integer);
    QChar head = integer.front();
    QString digits = integer.mid(1);
    bool borrow = true;
    for (qsizetype i = digits.size() - 1; borrow && i >= 0; --i) {
        const int d = digitValue(digits[i]) - 1;
        if (d == -1) {
            digits[i] = u'z';
        } else {
            digits[i] = kDigits[d];
            borrow = false;
        }
    }
    if (!borrow)
        return QString(head) + digits;
    if (head == u'a')
        return QStringLiteral("Zz");
    if (head == u'A')
        return std::nullopt;
    head = QChar(head.unicode() - 1);
    if (head < u'Z')
        digits += u'z';
    else
        digits.chop(1);
    return QString(head) + digits;
}

QString midpoint(const QString &a, const std::optional<QString> &b)
{
    if (b && a >= *b)
        fail(QStringLiteral("Second order key must be greater than the first: ") + a + QStringLiteral(", ") + *b);
    if ((!a.isEmpty() && a.back() == u'0') || (b && !b->isEmpty() && b->back() == u'0'))
        fail(QStringLiteral("Trailing zeros are not allowed: ") + a + QStringLiteral(", ") + b.value_or(QString()));
    if (b) {
        qsizetype n = 0;
        while (n < b->size() && (n < a.size() ? a[n] : QChar(u'0')) == (*b)[n])
            ++n;
        if (n > 0)
            return b->left(n) + midpoint(a.mid(n), b->mid(n));
    }
    const int dA = a.isEmpty() ? 0 : digitValue(a.front());
    const int dB = (b && !b->isEmpty()) ? digitValue(b->front()) : kBase;
    if (dB - dA > 1)
        return QString(kDigits[(dA + dB + 1) / 2]);
    if (b && b->size() > 1)
        return b->left(1);
    return QString(kDigits[dA]) + midpoint(a.mid(1), std::nullopt);
}

QString nextKey(const QString &key)
{
    validateOrderKey(key);
    const QString integer = integerPart(key);
    const QString fraction = key.mid(integer.size());
    if (auto incremented = incrementInteger(integer))
        return *incremented;
    return integer + midpoint(fraction, std::nullopt);
}

} // namespace

QString Indexing::generateKeyBetween(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (a)
        validateOrderKey(*a);
    if (b)
        validateOrderKey(*b);
    if (a && b && *a >= *b)
        fail(QStringLiteral("Second order key must be greater than the first: ") + *a + QStringLiteral(", ") + *b);
    if (!a && !b)
        return QStringLiteral("a0");
    if (!a) {
        const QString ib = integerPart(*b);
        const QString fb = b->mid(ib.size());
        if (ib == kSmallestInteger)
            return ib + midpoint(QString(), fb);
        if (ib < *b)
            return ib;
        if (auto decremented = decrementInteger(ib))
            return *decremented;
        // Unreachable: only the smallest integer has no predecessor.
        fail(QStringLiteral("Invalid order key: ") + *b);
    }
    if (!b)
        return nextKey(*a);
    const QString ia = integerPart(*a);
    const QString fa = a->mid(ia.size());
    const QString ib = integerPart(*b);
    const QString fb = b->mid(ib.size());
    if (ia == ib)
        return ia + midpoint(fa, fb);
    const auto incremented = incrementInteger(ia);
    if (incremented && *incremented < *b)
        return *incremented;
    return ia + midpoint(fa, std::nullopt);
}

QList<QString> Indexing::generateNKeysBetween(int n)
{
    QList<QString> keys;
    if (n < 1)
        return keys;
    keys.reserve(n);
    keys.append(QStringLiteral("a0"));
    for (int i = 1; i < n; ++i)
        keys.append(nextKey(keys.back()));
    return keys;
}

} // namespace quorvel::common
