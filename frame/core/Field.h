#pragma once

#include "frame/wire/Packet.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace frame {

class RecordSet;

// A typed field of a record set. Its value is the cell of the record set's current row
// (or of the row being edited). Object name: record set name + field name
// ("cdsRegraCDREGRAFISC"), so screens and tests find persistent fields by name.
class Field final : public QObject
{
    Q_OBJECT
public:
    using DisplayConversion = std::function<QString(const Field &)>;        // code -> text
    using InputConversion = std::function<void(Field &, const QString &)>;  // text -> code
    using ChangeHandler = std::function<void(Field &)>;

    Field(RecordSet *owner, int index, const FieldDef &def, bool calculated);

    RecordSet *recordSet() const { return m_owner; }
    int index() const { return m_index; }
    const QString &fieldName() const { return m_def.name; }
    FieldType type() const { return m_def.type; }
    int size() const { return m_def.size; }
    const FieldDef &def() const { return m_def; }
    bool isCalculated() const { return m_calculated; }
    bool isHidden() const { return m_hidden; }  // kept from a packet, not declared

    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_def.name : m_displayLabel; }
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }
    QString editMask() const { return m_editMask; }
    void setEditMask(const QString &mask) { m_editMask = mask; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }
    // Characters a view's column shows of the field; 0: none declared, the view sizes the
    // column from the field's size.
    int displayWidth() const { return m_displayWidth; }
    void setDisplayWidth(int characters) { m_displayWidth = qMax(0, characters); }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool isKeyField() const { return m_tag == 1; }

    void setDisplayConversion(DisplayConversion conversion) { m_onGetText = std::move(conversion); }
    void setInputConversion(InputConversion conversion) { m_onSetText = std::move(conversion); }

    // Runs after every write of the field (setValue, setText, setAsString) while its record
    // set is in edit or insert state, even when the value stays the same; never during a
    // load, which writes no field.
    void setChangeHandler(ChangeHandler handler) { m_onChange = std::move(handler); }

    // For its life, writes of the field run no change handler (restored on every exit path).
    class DetachedChange
    {
    public:
        explicit DetachedChange(Field &field);
        ~DetachedChange();
        DetachedChange(const DetachedChange &) = delete;
        DetachedChange &operator=(const DetachedChange &) = delete;

    private:
        Field &m_field;
    };

    // Raw value of the current row; writing needs edit or insert state (or a calculated
    // field inside the calculation event). A string is cut to the field's size.
    QVariant value() const;
    void setValue(const QVariant &value);
    bool isNull() const;
    void clear() { setValue(QVariant()); }

    // "" for null; doubles Brazilian ("1,5", no trailing zeros); dates "dd/MM/yyyy".
    QString asString() const;
    void setAsString(const QString &text);
    double asFloat() const;
    void setAsFloat(double number) { setValue(number); }
    QDateTime asDateTime() const;
    void setAsDateTime(const QDateTime &when)
    {
        setValue(when.isValid() ? QVariant(when) : QVariant());
    }

    // What views show and accept: through the conversions when set, else through the
    // display format / edit mask of the field.
    QString displayText() const;
    QString editText() const;
    void setText(const QString &text);

    void setHidden(bool hidden) { m_hidden = hidden; }

Q_SIGNALS:
    void visibilityChanged();

private:
    friend class RecordSet;  // renumbers fields when a load drops the packet's own
    void runChangeHandler();
    RecordSet *m_owner;
    int m_index;
    FieldDef m_def;
    bool m_calculated;
    bool m_hidden = false;
    QString m_displayLabel;
    QString m_editMask;
    QString m_displayFormat;
    int m_displayWidth = 0;
    bool m_visible = true;
    bool m_readOnly = false;
    int m_tag = 0;
    DisplayConversion m_onGetText;
    InputConversion m_onSetText;
    ChangeHandler m_onChange;
    int m_changeDetached = 0;  // nesting depth of DetachedChange scopes
};

}  // namespace frame
