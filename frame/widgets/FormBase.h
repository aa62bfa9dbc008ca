#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;

namespace frame {

// What a screen's close handler decides (the close of a form that is not hidden by it).
enum class CloseAction { None, Hide, Free, Minimize };

// The small base every screen form shares: caption, screen-code label `lblCodTela`,
// border style, modal result and the life-cycle handlers FormCreate / FormActivate /
// FormClose. A form is a QDialog so it can be a child window of the host's MDI area or
// run modally (exec) with a result code.
class FormBase : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int modalResult READ modalResult WRITE setModalResult)
public:
    explicit FormBase(const QString &name, QWidget *parent = nullptr);
    ~FormBase() override;

    // Builds a form and runs its creation handler; an error in the handler propagates to
    // the launcher and the half-made form is released.
    template <typename Form, typename... Args>
    static Form *create(Args &&...args)
    {
        std::unique_ptr<Form> form(new Form(std::forward<Args>(args)...));
        form->runCreate();
        return form.release();
    }
    void runCreate();

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    QLabel *lblCodTela() const { return m_lblCodTela; }
    QString screenCode() const;
    void setScreenCode(const QString &code);

    // Border style "dialog" (fixed frame), optionally with a maximise button.
    void setDialogBorder(bool maximizeButton);
    void setMaximizeButton(bool on);

    // Modal result: setting a non-zero value closes a shown form (through its close
    // handler, which may refuse) and becomes exec()'s result.
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result);

    // Default close action when FormClose does not change it: Free for child windows of
    // the host, Hide for dialogs.
    void setDefaultCloseAction(CloseAction action) { m_defaultClose = action; }
    CloseAction defaultCloseAction() const { return m_defaultClose; }

    // Whether Esc closes the form (dialogs) or is left to its controls (editing screens).
    void setEscapeCloses(bool on) { m_escapeCloses = on; }

    // Runs FormActivate when the form becomes the active window (or active MDI child);
    // also callable by the host.
    void activate();

Q_SIGNALS:
    void activated();

protected:
    virtual void FormCreate() {}
    virtual void FormActivate() {}
    // Set `action` to CloseAction::None to keep the form open.
    virtual void FormClose(CloseAction &action) { Q_UNUSED(action); }

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // A label for the screen code, placed by the derived form's layout.
    QLabel *makeCodeLabel();

private:
    bool isEffectivelyActive() const;
    void followActivation();
    void watchMdiWindow();

    QLabel *m_lblCodTela = nullptr;
    int m_modalResult = 0;
    CloseAction m_defaultClose = CloseAction::Hide;
    bool m_escapeCloses = true;
    bool m_active = false;
    bool m_watchingMdi = false;
};

}  // namespace frame
