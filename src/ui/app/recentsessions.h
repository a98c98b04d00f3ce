#pragma once
// File > Open Recent (mnuRecent): the last sessions opened, newest first, kept
// in the settings file. Choosing one closes the open session the usual way
// (with its save question) and opens the chosen file.

#include <QObject>

class QMenu;

namespace corvane::ui {

class MainWindow;

class RecentSessions : public QObject {
    Q_OBJECT
public:
    explicit RecentSessions(MainWindow& window);

    QMenu* menu() const { return m_menu; }
    // The shown session goes to the front of the list.
    void rememberShownSession();
    void openRecent(const QString& path);

private:
    void rebuildMenu();

    MainWindow& m_window;
    QMenu* m_menu = nullptr;
};

} // namespace corvane::ui
