/*
 * Builds a modal file dialog whose behaviour lives in a FileManager model: widgets forward user
 * input to the model, and its changed and filesChanged signals redraw the widgets through
 * showModel and refreshFiles. The left column holds the folder tree, the filtered file list, the
 * name box and optional rename, send and progress panels. A right column holds the album and
 * sound-table panels. m_showing is raised while the dialog writes model state into widgets, and
 * the selection and toggle handlers check it, so those updates are not echoed back as user
 * actions. An outcome of Close leads to finish(), which m_finished lets run only once.
 */
#include "ui/manager/filemanagerdialog.h"

#include "ui/app/mainwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSizePolicy>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter in the name boxes runs the action itself; no button may take it too.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void setTextIfChanged(QLineEdit* edit, const QString& text)
{
    // Leaving an unchanged box alone keeps its cursor and selection, which setText would reset.
    if (edit->text() != text)
        edit->setText(text);
}

void setItemsIfChanged(QListWidget* list, const QStringList& items)
{
    QStringList current;
    for (int i = 0; i < list->count(); ++i)
        current << list->item(i)->text();
    // The list is rebuilt only when its texts differ, so an unchanged redraw keeps the current row
    // and scroll position.
    if (current != items) {
        list->clear();
        list->addItems(items);
    }
}

// Only Windows builds get the drive combo box; elsewhere m_drives stays null, and the constructor
// and connectControls skip it.
bool systemHasDrives()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

} // namespace

FileManagerDialog::FileManagerDialog(Workspace& workspace, const FileManagerSetup& setup, QWidget* parent)
    : QDialog(parent),
      m_workspace(workspace),
      m_model(workspace.manager, workspace.document, workspace.folder, workspace.seams.prompt, workspace.seams.waiter,
              workspace.link.abortWaits)
{
    setObjectName(QStringLiteral("frmFileManager"));
    setModal(true);

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 1);
    // The album and sound panels share a column that takes room only when shown.
    m_rightColumn = new QWidget(this);
    auto* right = new QVBoxLayout(m_rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_rightColumn, 1);

    // buildBrowser creates the widgets added below, so it must run before these addWidget calls;
    // each later build call likewise runs just before its panel is added.
    buildBrowser();
    left->addWidget(m_updateMessage);
    // m_drives is null when the system has no drives.
    if (m_drives)
        left->addWidget(m_drives);
    left->addWidget(m_folderPath);
    left->addWidget(m_folders, 2);
    left->addWidget(m_files, 3);
    left->addWidget(m_fileName);
    buildRenamePanel();
    left->addWidget(m_renamePanel);
    buildSendPanels();
    left->addWidget(m_sendPanel);
    buildProgressPanel();
    left->addWidget(m_progressPanel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_action);
    buttons->addWidget(m_cancel);
    left->addLayout(buttons);

    buildAlbumPanel();
    right->addWidget(m_albumPanel);
    right->addWidget(m_soundPanel);
    right->addStretch(1);

    // The caller's set-up.
    m_model.windowCaption = setup.windowCaption;
    m_model.pattern = setup.pattern;
    m_model.actionCaption = setup.actionCaption;
    m_model.fileText = setup.fileText;
    // The extension expected of names is taken from the initial file text.
    m_model.expectedExtension = extensionOf(setup.fileText);
    m_fileName->setReadOnly(setup.lockFileName);
    m_renamePanel->setVisible(setup.showRename);
    m_sendPanel->setVisible(setup.showSendData);
    m_soundPanel->setVisible(setup.showSoundList);
    m_updateMessage->setVisible(setup.showUpdateMessage);
    // The height is always 6000 twips; only the width comes from the set-up, with 5000 twips when
    // widthTwips is zero or negative.
    if (setup.widthTwips > 0)
        resize(twipsToPixels(setup.widthTwips), twipsToPixels(6000));
    else
        resize(twipsToPixels(5000), twipsToPixels(6000));

    connectControls();
    // changed redraws every widget, and filesChanged only the file list.
    connect(&m_model, &FileManager::changed, this, &FileManagerDialog::showModel);
    connect(&m_model, &FileManager::filesChanged, this, &FileManagerDialog::refreshFiles);

    // The upload progress of the pacing tick shows in fraProgBar while the dialog is open.
    connect(&m_workspace.deviceLink, &DeviceLink::uploadProgress, this, &FileManagerDialog::showUploadProgress);

    // formLoad gets the recent-session list from the settings before any folder is set.
    m_model.formLoad(workspace.settings.recentSessions);
    // Without a start folder, refreshFiles lists the folder the model already holds.
    if (!setup.startFolder.isEmpty())
        m_model.setFolder(setup.startFolder);
    else
        refreshFiles();
    // Copies the whole model into the widgets, file list included.
    showModel();
    // The dialog opens at the top-left corner of the frame of the parent's top-level window.
    if (parent)
        move(parent->window()->frameGeometry().topLeft());
}

FileManagerDialog::~FileManagerDialog() = default;

void FileManagerDialog::buildBrowser()
{
    m_updateMessage = new QLabel(this);
    m_updateMessage->setObjectName(QStringLiteral("lblUpdateMsg"));
    m_updateMessage->setWordWrap(true);
    m_updateMessage->setText(tr("Pick the folder that holds the old sessions (.Kro) and albums (.KAL), then press "
                                "\"Convert to KR2 format\". Each old session is converted to a session (.Kr2) beside it "
                                "and each old album to an album (.KA2); the old files stay as they are."));

    if (systemHasDrives()) {
        m_drives = new QComboBox(this);
        m_drives->setObjectName(QStringLiteral("drvFM"));
        // Each entry is a drive's root path as QDir reports it.
        for (const QFileInfo& drive : QDir::drives())
            m_drives->addItem(drive.absolutePath());
    }

    m_folderPath = new QLabel(this);
    m_folderPath->setObjectName(QStringLiteral("lblFolderPath"));
    m_folderPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_folderPath->setWordWrap(true);

    m_folderModel = new QFileSystemModel(this);
    // The tree lists only folders and drives; files are shown separately in m_files.
    m_folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // An empty root path lets the tree reach any folder from the top of the file system.
    m_folderModel->setRootPath(QString());
    m_folders = new QTreeView(this);
    m_folders->setObjectName(QStringLiteral("dirFM"));
    m_folders->setModel(m_folderModel);
    // Only the name column stays; the other columns are hidden along with the header.
    for (int column = 1; column < m_folderModel->columnCount(); ++column)
        m_folders->hideColumn(column);
    m_folders->header()->hide();

    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("filFM"));

    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("txtFM"));

    // The action button starts with no caption; showModel sets it from the model's actionCaption.
    m_action = makeButton(QStringLiteral("cmdFileOption"), QString(), this);
    m_cancel = makeButton(QStringLiteral("cmdCancel"), tr("Cancel"), this);
}

void FileManagerDialog::buildRenamePanel()
{
    m_renamePanel = new QGroupBox(this);
    m_renamePanel->setObjectName(QStringLiteral("frmRename"));
    auto* grid = new QGridLayout(m_renamePanel);
    auto* selected = new QLabel(tr("Selected Session"), m_renamePanel);
    selected->setObjectName(QStringLiteral("Label1_0"));
    auto* renameAs = new QLabel(tr("Rename As"), m_renamePanel);
    renameAs->setObjectName(QStringLiteral("Label1_1"));
    m_renameAs = new QLineEdit(m_renamePanel);
    m_renameAs->setObjectName(QStringLiteral("txtRename"));
    renameAs->setBuddy(m_renameAs);
    auto* selectedName = new QLabel(m_renamePanel);
    selectedName->setObjectName(QStringLiteral("lblSelectedName"));
    // A long name must not squeeze the captions.
    selectedName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The selected-name label follows the name box, including text that showModel sets.
    connect(m_fileName, &QLineEdit::textChanged, selectedName, &QLabel::setText);
    grid->addWidget(selected, 0, 0);
    grid->addWidget(selectedName, 0, 1);
    grid->addWidget(renameAs, 1, 0);
    grid->addWidget(m_renameAs, 1, 1);
    grid->setColumnStretch(1, 1);
}

void FileManagerDialog::buildAlbumPanel()
{
    m_albumPanel = new QGroupBox(this);
    m_albumPanel->setObjectName(QStringLiteral("fraAlbumMngr"));
    auto* column = new QVBoxLayout(m_albumPanel);

    auto* frame = new QGroupBox(m_albumPanel);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* nameRow = new QHBoxLayout(frame);
    auto* nameLabel = new QLabel(tr("ALBUM NAME:"), frame);
    nameLabel->setObjectName(QStringLiteral("Label11"));
    nameRow->addWidget(nameLabel);
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the visible, editable album name and index 1 the hidden album path; showModel
        // fills both.
        m_albumName[i] = new QLineEdit(frame);
        m_albumName[i]->setObjectName(QStringLiteral("txtAlbmName_%1").arg(i));
        nameRow->addWidget(m_albumName[i]);
    }
    nameLabel->setBuddy(m_albumName[0]);
    m_albumName[1]->hide(); // the full path stays hidden
    column->addWidget(frame);

    // List 0 shows album entry names and hidden list 1 the matching paths, filled in parallel from
    // the model's albumNames and albumPaths.
    for (int i = 0; i < 2; ++i) {
        m_album[i] = new QListWidget(m_albumPanel);
        m_album[i]->setObjectName(QStringLiteral("lstAlbum_%1").arg(i));
        column->addWidget(m_album[i]);
    }
    m_album[1]->hide();

    auto* sizes = new QGridLayout;
    auto* allLabel = new QLabel(tr("Size of all files"), m_albumPanel);
    allLabel->setObjectName(QStringLiteral("Label5_0"));
    auto* selectedLabel = new QLabel(tr("Size of selected file"), m_albumPanel);
    selectedLabel->setObjectName(QStringLiteral("Label5_1"));
    for (int i = 0; i < 2; ++i) {
        m_sizes[i] = new QLabel(m_albumPanel);
        m_sizes[i]->setObjectName(QStringLiteral("Label10_%1").arg(i));
        m_sizes[i]->setFrameShape(QFrame::Panel);
        m_sizes[i]->setFrameShadow(QFrame::Sunken);
        m_sizes[i]->setMinimumWidth(twipsToPixels(900));
    }
    // Label10_1 sits beside "Size of all files" and Label10_0 beside "Size of selected file",
    // matching how showModel fills them from sizeOfAll and sizeOfSelected.
    sizes->addWidget(allLabel, 0, 0);
    sizes->addWidget(m_sizes[1], 0, 1);
    sizes->addWidget(selectedLabel, 1, 0);
    sizes->addWidget(m_sizes[0], 1, 1);
    column->addLayout(sizes);

    m_add = makeButton(QStringLiteral("cmdAdd2List"), tr("Add to List"), m_albumPanel);
    m_cut = makeButton(QStringLiteral("cmdCut"), tr("Cut From List"), m_albumPanel);
    m_saveAlbum = makeButton(QStringLiteral("cmdSaveAlbm"), tr("Save Album List"), m_albumPanel);
    m_sendPrimary = makeButton(QStringLiteral("cmdSendPrimary"), tr("Send to Primary Area"), m_albumPanel);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(m_add);
    listButtons->addWidget(m_cut);
    column->addLayout(listButtons);
    column->addWidget(m_saveAlbum);
    column->addWidget(m_sendPrimary);

    m_useAsDefault = new QCheckBox(tr("Use selected path to find additional sessions."), m_albumPanel);
    m_useAsDefault->setObjectName(QStringLiteral("chkUseAsDefault"));
    m_findNotice = new QPlainTextEdit(m_albumPanel);
    m_findNotice->setObjectName(QStringLiteral("txtFindSeshn"));
    m_findNotice->setReadOnly(true);
    m_findNotice->setMaximumHeight(twipsToPixels(1500));
    column->addWidget(m_useAsDefault);
    column->addWidget(m_findNotice);
}

void FileManagerDialog::buildProgressPanel()
{
    m_progressPanel = new QGroupBox(tr("Upload in Progress"), this);
    m_progressPanel->setObjectName(QStringLiteral("fraProgBar"));
    auto* column = new QVBoxLayout(m_progressPanel);
    m_progressLabel = new QLabel(m_progressPanel);
    m_progressLabel->setObjectName(QStringLiteral("lblFile2Conv"));
    m_progressBar = new QProgressBar(m_progressPanel);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    // showUploadProgress passes barValue unchanged, so it must lie in 0..100; QProgressBar ignores
    // a value outside its range.
    m_progressBar->setRange(0, 100);
    column->addWidget(m_progressLabel);
    column->addWidget(m_progressBar);
    // Hidden until an upload reports a visible progress view.
    m_progressPanel->hide();
}

void FileManagerDialog::buildSendPanels()
{
    m_sendPanel = new QGroupBox(tr("Send Data to Corvane"), this);
    m_sendPanel->setObjectName(QStringLiteral("fraSendData"));
    auto* sendColumn = new QVBoxLayout(m_sendPanel);
    const QString captions[4] = {tr("Send Session Data"), tr("Send New Code"), tr("Send Default User Preferences"),
                                 tr("Reload Sound Tables")};
    // Check box i mirrors the model's dataToSend[i], so the caption order fixes that index.
    for (int i = 0; i < 4; ++i) {
        m_dataToSend[i] = new QCheckBox(captions[i], m_sendPanel);
        m_dataToSend[i]->setObjectName(QStringLiteral("chkData2Send_%1").arg(i));
        sendColumn->addWidget(m_dataToSend[i]);
    }

    m_soundPanel = new QGroupBox(tr("Sound tables to send"), this);
    m_soundPanel->setObjectName(QStringLiteral("fraSendSoundData"));
    auto* soundColumn = new QVBoxLayout(m_soundPanel);
    for (int i = 0; i < 2; ++i) {
        m_soundList[i] = new QListWidget(m_soundPanel);
        m_soundList[i]->setObjectName(QStringLiteral("lstFiles2Send_%1").arg(i));
        soundColumn->addWidget(m_soundList[i]);
    }
    // As with the album, list 0 shows names and hidden list 1 the paths.
    m_soundList[1]->hide();
    m_addSound = makeButton(QStringLiteral("Command1"), tr("Add to list"), m_soundPanel);
    m_cutSound = makeButton(QStringLiteral("cmdCutFromList"), tr("Remove from list"), m_soundPanel);
    m_clearSounds = makeButton(QStringLiteral("cmdClearAll"), tr("Clear All"), m_soundPanel);
    auto* row = new QHBoxLayout;
    row->addWidget(m_addSound);
    row->addWidget(m_cutSound);
    row->addWidget(m_clearSounds);
    soundColumn->addLayout(row);
}

void FileManagerDialog::connectControls()
{
    if (m_drives) {
        // textActivated fires only on a user choice; a drive that is missing or not ready is
        // reported through the prompt and the folder is left as it was.
        connect(m_drives, &QComboBox::textActivated, this, [this](const QString& drive) {
            const QStorageInfo storage(drive);
            if (!storage.isValid() || !storage.isReady()) {
                m_workspace.seams.prompt.tell(windowTitle(), tr("Drive %1 is not ready.").arg(drive),
                                              PromptIcon::Exclamation);
                return;
            }
            setFolder(drive);
        });
    }
    // Mouse clicks and keyboard moves in the tree set the model's folder; the focus test keeps
    // current-index changes that do not come from the user in the tree from doing so.
    connect(m_folders, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (!m_showing)
            m_model.setFolder(m_folderModel->filePath(index));
    });
    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (!m_showing && index.isValid() && m_folders->hasFocus())
                    m_model.setFolder(m_folderModel->filePath(index));
            });
    // Empty text, as when the list is cleared, picks no file.
    connect(m_files, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (!m_showing && !name.isEmpty())
            m_model.pickFile(name);
    });
    // itemActivated covers both double-click and Enter, and its outcome may close the dialog.
    connect(m_files, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { handle(m_model.doubleClickFile(item->text())); });

    // textEdited fires only for user edits, so these handlers need no m_showing test: showModel's
    // setText calls do not trigger them.
    connect(m_fileName, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.fileText = text; });
    // Enter in the name box or the rename box runs the same action as the action button.
    connect(m_fileName, &QLineEdit::returnPressed, this, [this] { handle(m_model.runAction()); });
    connect(m_renameAs, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.renameText = text; });
    connect(m_renameAs, &QLineEdit::returnPressed, this, [this] { handle(m_model.runAction()); });
    connect(m_albumName[0], &QLineEdit::textEdited, this, [this](const QString& text) { m_model.albumName = text; });

    connect(m_action, &QPushButton::clicked, this, [this] { handle(m_model.runAction()); });
    // Cancel goes through reject(), the same path as Escape or closing the window.
    connect(m_cancel, &QPushButton::clicked, this, &FileManagerDialog::reject);

    connect(m_album[0], &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing && row >= 0)
            m_model.selectAlbumEntry(row);
    });
    // Double-clicking an album entry cuts it, like the Cut button.
    connect(m_album[0], &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { m_model.cutFromList(); });
    // The filter catches Delete on the album list.
    m_album[0]->installEventFilter(this);
    connect(m_add, &QPushButton::clicked, this, [this] { m_model.addToList(); });
    connect(m_cut, &QPushButton::clicked, this, [this] { m_model.cutFromList(); });
    connect(m_saveAlbum, &QPushButton::clicked, this, [this] { m_model.saveAlbumList(); });
    connect(m_sendPrimary, &QPushButton::clicked, this, [this] { handle(m_model.sendPrimary()); });
    connect(m_useAsDefault, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            m_model.useAsDefault = on;
    });

    for (int i = 0; i < 4; ++i) {
        connect(m_dataToSend[i], &QCheckBox::toggled, this, [this, i](bool on) {
            if (!m_showing)
                m_model.dataToSend[static_cast<std::size_t>(i)] = on;
        });
    }
    connect(m_soundList[0], &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing)
            m_model.soundSelection = row;
    });
    connect(m_soundList[0], &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { m_model.cutSoundTable(); });
    connect(m_addSound, &QPushButton::clicked, this, [this] { m_model.addSoundTable(); });
    connect(m_cutSound, &QPushButton::clicked, this, [this] { m_model.cutSoundTable(); });
    connect(m_clearSounds, &QPushButton::clicked, this, [this] { m_model.clearSoundTables(); });
}

bool FileManagerDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The Delete key cuts the selected session, as in other list editors.
    if (watched == m_album[0] && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Delete)) {
        // The key is consumed either way; while a missing session is being resolved, nothing is
        // cut.
        if (!m_model.resolvingMissingSession())
            m_model.cutFromList();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FileManagerDialog::setFolder(const QString& path)
{
    m_model.setFolder(path);
}

QStringList FileManagerDialog::shownFiles() const
{
    QStringList names;
    for (int i = 0; i < m_files->count(); ++i)
        names << m_files->item(i)->text();
    return names;
}

void FileManagerDialog::refreshFiles()
{
    QList<QRegularExpression> patterns;
    // The pattern is a ';'-separated list of wildcards, each matched case-insensitively against
    // the whole name; "*.Kr2; *.KA2" lists a.kr2 and B.KA2 but not c.kro. An empty pattern gives
    // no wildcards, so no file is listed.
    for (const QString& part : m_model.pattern.split(u';', Qt::SkipEmptyParts))
        patterns << QRegularExpression::fromWildcard(part.trimmed(), Qt::CaseInsensitive);
    QStringList names;
    // Only plain files of the model's folder are listed, sorted by name regardless of case; each
    // name is added once, at its first matching wildcard.
    const QStringList all = QDir(m_model.folderPath).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : all) {
        for (const QRegularExpression& pattern : patterns) {
            if (pattern.match(name).hasMatch()) {
                names << name;
                break;
            }
        }
    }
    // m_showing is saved and restored rather than cleared, because showModel calls this while it
    // is already raised.
    const bool wasShowing = m_showing;
    m_showing = true;
    setItemsIfChanged(m_files, names);
    // The model's file text, if listed exactly, becomes the current row; doing so under m_showing
    // keeps currentTextChanged from calling pickFile.
    const QList<QListWidgetItem*> picked = m_files->findItems(m_model.fileText, Qt::MatchExactly);
    if (!picked.isEmpty())
        m_files->setCurrentItem(picked.constFirst());
    m_showing = wasShowing;
}

void FileManagerDialog::showModel()
{
    const FileManager& m = m_model;
    const bool wasShowing = m_showing;
    m_showing = true;

    setWindowTitle(m.windowCaption);
    m_action->setText(m.actionCaption);
    m_cut->setText(m.cutCaption);
    m_folderPath->setText(QDir::toNativeSeparators(m.folderPath));
    // The tree moves only when the file-system model knows the folder and it differs from the
    // current one, so repeated redraws do not scroll.
    const QModelIndex folder = m_folderModel->index(m.folderPath);
    if (folder.isValid() && m_folders->currentIndex() != folder) {
        m_folders->setCurrentIndex(folder);
        m_folders->scrollTo(folder);
    }
    setTextIfChanged(m_fileName, m.fileText);
    setTextIfChanged(m_renameAs, m.renameText);
    setTextIfChanged(m_albumName[0], m.albumName);
    setTextIfChanged(m_albumName[1], m.albumPath);

    setItemsIfChanged(m_album[0], m.albumNames);
    setItemsIfChanged(m_album[1], m.albumPaths);
    // Set under m_showing, so currentRowChanged does not pass the row back to selectAlbumEntry.
    m_album[0]->setCurrentRow(m.albumSelection);
    m_sizes[1]->setText(m.sizeOfAll);
    m_sizes[0]->setText(m.sizeOfSelected);
    m_albumPanel->setVisible(m.albumPanelVisible);
    // The right column hides only when both panels are hidden; isHidden is used for the sound
    // panel because isVisible is false while the dialog itself is not yet shown.
    m_rightColumn->setVisible(m.albumPanelVisible || !m_soundPanel->isHidden());
    m_sendPrimary->setVisible(m.sendPrimaryVisible);
    m_useAsDefault->setVisible(m.useAsDefaultVisible);
    m_useAsDefault->setChecked(m.useAsDefault);
    m_findNotice->setVisible(m.findNoticeVisible);
    // CRLF line ends become LF before comparing, because the text edit returns LF; otherwise every
    // redraw would see a difference and reset the text.
    if (m_findNotice->toPlainText() != QString(m.findNotice).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
        m_findNotice->setPlainText(QString(m.findNotice).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // While a missing session is resolved the lists are half loaded: only the
    // folder, "Set New Path" and "Delete from Album" make sense.
    const bool resolving = m.resolvingMissingSession();
    m_add->setEnabled(!resolving);
    m_saveAlbum->setEnabled(!resolving);
    m_sendPrimary->setEnabled(!resolving);

    for (int i = 0; i < 4; ++i)
        m_dataToSend[i]->setChecked(m.dataToSend[static_cast<std::size_t>(i)]);
    setItemsIfChanged(m_soundList[0], m.soundNames);
    setItemsIfChanged(m_soundList[1], m.soundPaths);
    m_soundList[0]->setCurrentRow(m.soundSelection);

    // The file list is refreshed on every redraw, since the folder or pattern may have changed.
    refreshFiles();

    // A focus request is acted on once and then cleared, so a later redraw does not move the focus
    // again.
    switch (m.focusRequest) {
    case FileManager::Focus::FileName: m_fileName->setFocus(); break;
    case FileManager::Focus::RenameAs: m_renameAs->setFocus(); break;
    case FileManager::Focus::AlbumName: m_albumName[0]->setFocus(); break;
    case FileManager::Focus::None: break;
    }
    m_model.focusRequest = FileManager::Focus::None;
    m_showing = wasShowing;
}

void FileManagerDialog::showUploadProgress(const UploadProgressView& view)
{
    m_progressPanel->setVisible(view.visible);
    m_progressLabel->setText(view.label);
    m_progressBar->setValue(view.barValue);
}

void FileManagerDialog::handle(ActionOutcome outcome)
{
    // Only Close ends the dialog, as rejected when the model flagged a cancel and accepted
    // otherwise; other outcomes leave it open.
    if (outcome == ActionOutcome::Close && !m_finished)
        finish(m_model.cancelRequested ? QDialog::Rejected : QDialog::Accepted);
}

void FileManagerDialog::reject()
{
    // A second cancel after finishing does nothing, so the model is not cancelled or unloaded
    // twice.
    if (m_finished)
        return;
    m_model.cancel();
    finish(QDialog::Rejected);
}

void FileManagerDialog::finish(int result)
{
    // Set before unload and done, so a handle or reject reached while they run returns without
    // finishing again.
    m_finished = true;
    // Closing the dialog ends every wait still in progress (a missing-session
    // question, an upload hand-shake); the caller clears the flag afterwards.
    m_model.unload();
    done(result);
}

} // namespace corvane::ui
