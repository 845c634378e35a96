#include "support_chat.h"

#include "account_rows.h"
#include "account_rules.h"
#include "common/common_print.h"
#include "panel/api.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QWindow>

#include <vector>

namespace quorvel::account {

namespace {

void openChatLinkInBrowser(const QUrl &url)
{
    const auto &deps = installedAccountDeps();
    if (deps && deps->openUrl)
        deps->openUrl(url);
}

/// Everything the component reports, for the error the caller shows.
QString chatComponentErrors(const QQmlComponent &component)
{
    QStringList lines;
    for (const QQmlError &error : component.errors())
        lines << error.toString();
    return lines.join(QLatin1Char('\n'));
}

QObject *createChatObject(QQmlEngine &engine, const char *file, const QVariantMap &properties)
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Quorvel/Views/Account/") + QLatin1String(file)));
    QObject *made = component.createWithInitialProperties(properties);
    if (!made) {
        common::commonPrint().log(QStringLiteral("support chat window: ") + chatComponentErrors(component),
                                  models::LogLevel::error);
        throw panel::QuorvelServiceError(QStringLiteral("无法打开在线客服窗口"));
    }
    return made;
}

/// The chat windows of one engine and their one browser profile: two profiles
/// on one folder would fight over its files, and every chat window shares the
/// one session. All of them go when the application quits, before the engine.
class ChatWindows : public QObject
{
public:
    explicit ChatWindows(QQmlEngine &engine) : QObject(&engine), m_engine(engine)
    {
        setObjectName(QLatin1String(name));
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ChatWindows::closeAll);
    }
    ~ChatWindows() override { closeAll(); }

    static ChatWindows &of(QQmlEngine &engine)
    {
        // Only this class makes children of this name.
        if (auto *found = engine.findChild<QObject *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            return *static_cast<ChatWindows *>(found);
        return *new ChatWindows(engine);
    }

    QObject *profile(const QString &dataFolder)
    {
        if (!m_profile || m_dataFolder != dataFolder) {
            m_profile = createChatObject(m_engine, "SupportChatProfile.qml", {{QStringLiteral("dataFolder"), dataFolder}});
            QQmlEngine::setObjectOwnership(m_profile, QQmlEngine::CppOwnership);
            m_profiles.emplace_back(m_profile);
            m_dataFolder = dataFolder;
        }
        return m_profile;
    }

    void add(QObject *window)
    {
        QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
        // A closed window is hidden; it is not shown again, so it goes.
        if (auto *shown = qobject_cast<QWindow *>(window)) {
            connect(shown, &QWindow::visibleChanged, shown, [shown](bool visible) {
                if (!visible)
                    shown->deleteLater();
            });
        }
        std::erase_if(m_windows, [](const QPointer<QObject> &w) { return w.isNull(); });
        m_windows.emplace_back(window);
    }

private:
    static constexpr const char *name = "quorvelSupportChatWindows";

    void closeAll()
    {
        // The views first: a profile outliving its pages is fine, the reverse is not.
        for (auto &window : m_windows)
            delete window.data();
        m_windows.clear();
        for (auto &profile : m_profiles)
            delete profile.data();
        m_profiles.clear();
        m_profile = nullptr;
    }

    QQmlEngine &m_engine;
    QPointer<QObject> m_profile;
    QString m_dataFolder;
    std::vector<QPointer<QObject>> m_windows;
    std::vector<QPointer<QObject>> m_profiles;
};

} // namespace

void SupportChatGate::setChatHost(const QString &host)
{
    if (host == m_chatHost)
        return;
    m_chatHost = host;
    Q_EMIT chatHostChanged();
}

bool SupportChatGate::admit(const QUrl &url, bool mainFrame) const
{
    switch (chatNavigation(url, m_chatHost)) {
    case ChatNavigation::load:
        return true;
    case ChatNavigation::openInBrowser:
        if (mainFrame)
            openChatLinkInBrowser(url);
        return false;
    case ChatNavigation::refuse:
        return false;
    }
    return false;
}

void SupportChatGate::openOutside(const QUrl &url) const
{
    if (chatOutsideRequest(url) == ChatNavigation::openInBrowser)
        openChatLinkInBrowser(url);
}

bool SupportChatGate::grants(int feature) const
{
    return chatGrantsFeature(feature);
}

QObject *openSupportChatWindow(QQmlEngine &engine, const QUrl &url, const QString &chatHost, const QString &dataFolder)
{
    if (dataFolder.isEmpty() || !QDir().mkpath(dataFolder))
        throw panel::QuorvelServiceError(QStringLiteral("无法创建在线客服的数据目录"));
    ChatWindows &windows = ChatWindows::of(engine);
    QObject *window = createChatObject(engine, "SupportChatWindow.qml",
                                 {{QStringLiteral("chatUrl"), url},
                                  {QStringLiteral("chatHost"), chatHost},
                                  {QStringLiteral("chatProfile"), QVariant::fromValue(windows.profile(dataFolder))}});
    windows.add(window);
    return window;
}

} // namespace quorvel::account

#include "moc_support_chat.cpp"
