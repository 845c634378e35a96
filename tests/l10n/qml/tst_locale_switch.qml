import QtQuick
import QtTest
import Quorvel.L10n

TestCase {
    name: "LocaleSwitch"

    Text { id: fixed; text: L10n.tr("cancel") }
    Text { id: withValue; text: L10n.format("details", L10n.tr("connection")) }
    Text { id: counted; text: L10n.count("minutesAgo", 5) }
    Text { id: runtime; text: L10n.lookup("rule") }

    function init() {
        L10n.load("en")
    }

    function test_bound_texts_follow_the_locale_data() {
        return [
            { tag: "ja", locale: "ja", fixed: "キャンセル", withValue: "接続詳細", counted: "5分前", runtime: "ルール" },
            { tag: "ru", locale: "ru_RU", fixed: "Отмена", withValue: "Детали Соединение", counted: "5 минут назад", runtime: "Правило" },
            { tag: "zh_CN", locale: "zh_CN", fixed: "取消", withValue: "连接详情", counted: "5 分钟前", runtime: "规则" },
            { tag: "no table", locale: "de_DE", fixed: "Cancel", withValue: "Connection details", counted: "5 minutes ago", runtime: "rule" },
        ]
    }

    function test_bound_texts_follow_the_locale(data) {
        compare(fixed.text, "Cancel")
        compare(counted.text, "5 minutes ago")
        L10n.load(data.locale)
        compare(fixed.text, data.fixed)
        compare(withValue.text, data.withValue)
        compare(counted.text, data.counted)
        compare(runtime.text, data.runtime)
        L10n.load("en")
        compare(fixed.text, "Cancel")
        compare(withValue.text, "Connection details")
        compare(runtime.text, "Rule")
    }

    function test_supported_locales() {
        compare(L10n.supportedLocales, ["en", "ja", "ru", "zh_CN"])
        verify(L10n.isSupported("zh_TW"))
        verify(!L10n.isSupported("de"))
    }
}
