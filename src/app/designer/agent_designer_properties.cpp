/*
 * Shows the properties of the selected agent as a two-column table with an edit box in each value
 * cell, and carries edits back to the agent. SetAgentProperty builds the rows from a model's
 * parameters, then fillPropertyBoxes puts one box on each row. An edited text is normalised,
 * written to its row and then stored in the agent. The old value kept when editing begins is put
 * back on leaving if the text does not pass. _editingBox decides whether a text set by the program
 * runs the same logic as typing, and AgentPropertyValidated carries the last verdict between the
 * handlers.
 */
#include "app/designer/agent_designer_dialog.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "models/document/document.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace quorvik::app {

namespace {

// These numbers must follow the order of the AddColumn calls in bindPropertyTable, because widths
// and cell widgets are placed by them.
constexpr int PROPERTY_COLUMN_NAME = 0;
constexpr int PROPERTY_COLUMN_VALUE = 1;

const QString VALUE_TYPE_BOOL = QStringLiteral("bool");
const QString VALUE_TYPE_DOUBLE = QStringLiteral("double");

// Reads the mark that the edit logic leaves on the box under the same property name. A box that
// was never marked yields an invalid QVariant, which counts as false.
bool isPink(const QLineEdit& box)
{
    return box.property("refused").toBool();
}

} // namespace

void AgentDesignerDialog::bindPropertyTable()
{
    _properties = new RowTable<AgentPropertyInfo*>(this);
    RowTable<AgentPropertyInfo*>::Column name;
    name.header = Texts::Get("AgentDesignerDialog__PropertyColumnName");
    name.get = [](AgentPropertyInfo* const& row) { return QVariant(DesignerRules::QText(row->agentProperty->Name)); };
    _properties->AddColumn(name);
    RowTable<AgentPropertyInfo*>::Column value;
    value.header = Texts::Get("AgentDesignerDialog__PropertyColumnValue");
    // The value box stands in the cell; the cell itself shows nothing.
    value.get = [](AgentPropertyInfo* const&) { return QVariant(); };
    _properties->AddColumn(value);
    _properties->Bind(*DGrid_AgentProperty);
    QTableView* view = DGrid_AgentProperty->View();
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setColumnWidth(PROPERTY_COLUMN_NAME, 190);
    // The name column keeps its fixed width, so the value column, being last, takes whatever width
    // is left.
    view->horizontalHeader()->setStretchLastSection(true);
}

// Gives null for a row outside the list: with three boxes, rows -1 and 3 both yield null.
QLineEdit* AgentDesignerDialog::PropertyValueBox(int row) const
{
    return row >= 0 && row < static_cast<int>(_propertyBoxes.size())
               ? _propertyBoxes[static_cast<std::size_t>(row)].data()
               : nullptr;
}

void AgentDesignerDialog::DrawAgentProperty()
{
    if (SelectedAgent)
        SetAgentProperty(SelectedAgent);
}

// Rebuilds the table from scratch. A null agent leaves it with no rows.
void AgentDesignerDialog::SetAgentProperty(Ptr<models::Agent> agent)
{
    AgentPropertyInfoList.clear();
    SelectedAgentPropertyInfo = nullptr;
    if (agent) {
        // The agent's own model is preferred while its name matches the chosen item; otherwise the
        // user has picked another model and the catalogue supplies it.
        Ref<models::AgentModel> model = agent->AgentModel() && agent->AgentModel()->Name() == SelectAgentItemName
                                            ? agent->AgentModel()
                                            : DesignerRules::CatalogueModel(SelectAgentItemName);
        // Stored values belong to the agent's present model only, so they are carried into the
        // rows just in that case. For a different model the values start out empty.
        const bool own = model && model.Get() == agent->AgentModel().Get();
        if (model && model->Parameters() && model->Parameters()->Properties)
            for (const Ref<models::Property>& property : *model->Parameters()->Properties) {
                if (!property || property->Type == std::optional<std::string>("table"))
                    continue;
                auto row = std::make_unique<AgentPropertyInfo>();
                row->agentProperty = MakeRef<models::AgentProperty>();
                // The row carries the header as its name, while stored entries are matched by the
                // property's Name. Later lookups from a row therefore go through
                // ModelPropertyByHeader.
                row->agentProperty->Name = property->Header;
                row->agentProperty->Type = property->Type;
                if (own && agent->Properties())
                    for (const Ref<models::AgentProperty>& stored : *agent->Properties())
                        if (stored && stored->Name == property->Name) {
                            row->agentProperty->Value = stored->Value;
                            break;
                        }
                row->Defvalue = property->Defvalue;
                AgentPropertyInfoList.push_back(std::move(row));
            }
    }
    // The table gets plain pointers; AgentPropertyInfoList owns the rows and must outlive their
    // use there.
    std::vector<AgentPropertyInfo*> rows;
    for (const auto& row : AgentPropertyInfoList)
        rows.push_back(row.get());
    // The boxes are about to be replaced, so none of the former ones may still count as being
    // edited.
    _editingBox = nullptr;
    _properties->SetRows(rows);
    fillPropertyBoxes();
    selectGridRow(*DGrid_AgentProperty, -1);
}

void AgentDesignerDialog::fillPropertyBoxes()
{
    // Box number n belongs to table row n. setBoxText relies on this order to find the row of a
    // box.
    _propertyBoxes.clear();
    QTableView* view = DGrid_AgentProperty->View();
    for (int row = 0; row < _properties->rowCount(); ++row) {
        AgentPropertyInfo* info = _properties->RowAt(row);
        auto* box = new QLineEdit(view);
        box->setObjectName(QStringLiteral("AgentProperty_Value"));
        // A framed box paints its own background, and so shows a refused value pink.
        box->setText(DesignerRules::QText(info->agentProperty->Value));
        if (DesignerRules::QText(info->agentProperty->Type) == VALUE_TYPE_BOOL)
            box->setToolTip(Texts::Get("AgentDesignerDialog__BoolValueTip"));
        box->installEventFilter(this);
        // The edit logic runs only for what the user types into the box that has the focus.
        connect(box, &QLineEdit::textEdited, this, [this, box, info] {
            if (_editingBox == box)
                DGrid_AgentProperty_Value_TextChanged(*box, info);
        });
        // The view shows the proxy, so the table row is first translated to its shown row. The
        // view takes ownership of the box.
        view->setIndexWidget(
            DGrid_AgentProperty->Proxy()->index(DGrid_AgentProperty->ShownRow(row), PROPERTY_COLUMN_VALUE), box);
        _propertyBoxes.push_back(box);
    }
}

// QLineEdit emits textEdited for typing but not for setText, so the edit logic has to be called by
// hand here. A box that is not being edited just receives the text.
void AgentDesignerDialog::setBoxText(QLineEdit& box, const QString& text)
{
    box.setText(text);
    // A text the program puts into the focused box runs the edit logic, as typing would.
    if (_editingBox == &box)
        for (std::size_t at = 0; at < _propertyBoxes.size(); ++at)
            if (_propertyBoxes[at] == &box)
                DGrid_AgentProperty_Value_TextChanged(box, _properties->RowAt(static_cast<int>(at)));
}

void AgentDesignerDialog::DGrid_AgentProperty_Value_GotFocus(AgentPropertyInfo* row)
{
    if (!row)
        return;
    // Kept for DGrid_AgentProperty_Value_LostFocus to restore. A missing value is kept as nullopt
    // and comes back as an empty text.
    AgentPropertyOldValue = row->agentProperty->Value
                                ? std::optional<QString>(DesignerRules::QText(row->agentProperty->Value))
                                : std::nullopt;
    SelectedAgentPropertyInfo = row;
}

// Toggles a boolean value in place of typing. "true" becomes "false", and anything else, an empty
// value included, becomes "true". Other types merely become editable.
void AgentDesignerDialog::DataTemplate_AgentProperty_Value_PointerCaptureLost(QLineEdit& box, AgentPropertyInfo* row)
{
    if (!row)
        return;
    const QString type = DesignerRules::QText(row->agentProperty->Type);
    if (type == VALUE_TYPE_BOOL || type == QLatin1String("true") || type == QLatin1String("false")) {
        box.setReadOnly(true);
        const QString next = DesignerRules::QText(row->agentProperty->Value) == QLatin1String("true")
                                 ? QStringLiteral("false")
                                 : QStringLiteral("true");
        // The row is written directly because setBoxText runs the edit logic only for the box
        // being edited.
        row->agentProperty->Value = next.toStdString();
        setBoxText(box, next);
    } else {
        box.setReadOnly(false);
    }
    SelectedAgentPropertyInfo = row;
}

// Returns true when the key is to be held back. Without a row, an agent or a matching property
// there is nothing to check the text against, so the key passes, unless Tab was already held by
// the last verdict.
bool AgentDesignerDialog::DGrid_AgentProperty_Value_KeyDown(QLineEdit& box, AgentPropertyInfo* row, int key)
{
    // An invalid text keeps the keys that would leave or confirm the box; typing goes on, so that it can be mended.
    const bool leaving = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!leaving)
        return false;
    if (!AgentPropertyValidated && key == Qt::Key_Tab)
        return true;
    if (!row || !SelectedAgent)
        return false;
    const Ptr<models::Property> property =
        DesignerRules::ModelPropertyByHeader(*SelectedAgent, models::OrEmpty(row->agentProperty->Name));
    return property && !AgentPropertyValidate(DesignerRules::QText(property->Type), box.text());
}

void AgentDesignerDialog::DGrid_AgentProperty_Value_TextChanged(QLineEdit& box, AgentPropertyInfo* row)
{
    if (!row) {
        if (SelectedAgentPropertyInfo)
            SelectedAgentPropertyInfo->agentProperty->Value = std::string();
        box.setText(QString());
        return;
    }
    const DesignerRules::TypedText typed =
        DesignerRules::NormalisePropertyText(DesignerRules::QText(row->agentProperty->Type), box.text());
    // setText moves the cursor to the end, so the box is rewritten only if normalising changed
    // something. It does not emit textEdited, so this handler is not entered again.
    if (typed.text != box.text())
        box.setText(typed.text);
    box.setProperty("refused", typed.refused);
    Shade(box, !typed.refused);
    if (box.text().isEmpty() && SelectedAgent)
        if (const Ptr<models::Property> byName =
                DesignerRules::ModelPropertyByName(*SelectedAgent, models::OrEmpty(row->agentProperty->Name)))
            box.setText(DesignerRules::QText(byName->Defvalue));

    // A refused text leaves the row at its last accepted value.
    AgentPropertyValidated = !isPink(box);
    if (AgentPropertyValidated)
        row->agentProperty->Value = box.text().toStdString();

    if (!SelectedAgent)
        return;
    const Ptr<models::Property> property =
        DesignerRules::ModelPropertyByHeader(*SelectedAgent, models::OrEmpty(row->agentProperty->Name));
    if (!property)
        return;
    // Noted before StoreAgentProperty runs, so that it tells whether the agent had an entry before
    // this edit.
    const bool stored = SelectedAgent->Properties() &&
                        std::ranges::any_of(*SelectedAgent->Properties(), [&](const Ref<models::AgentProperty>& entry) {
                            return entry && entry->Name == property->Name;
                        });
    DesignerRules::StoreAgentProperty(*SelectedAgent, *property, box.text(), typed.cleared);
    // Clearing an entry that existed leaves the box empty and unmarked, even if a default was
    // filled in above.
    if (stored && typed.cleared) {
        box.setText(QString());
        box.setProperty("refused", false);
        Shade(box, true);
    }
}

void AgentDesignerDialog::DGrid_AgentProperty_Value_LostFocus(QLineEdit& box, AgentPropertyInfo* row)
{
    if (box.text().trimmed().isEmpty() || !row)
        return;
    // Marks the box as edited, so that a text restored or tidied below also passes through the
    // edit logic and reaches the row and the agent.
    _editingBox = &box;
    if (!AgentPropertyValidated) {
        box.setProperty("refused", false);
        Shade(box, true);
        setBoxText(box, AgentPropertyOldValue.value_or(QString()));
    }
    if (SelectedAgent) {
        const Ptr<models::Property> property =
            DesignerRules::ModelPropertyByHeader(*SelectedAgent, models::OrEmpty(row->agentProperty->Name));
        if (property) {
            const QString type = DesignerRules::QText(property->Type);
            // The text is checked once more against the model's type. A failing text gives way to
            // the old value; a passing double is rewritten only if its tidy form differs.
            if (!AgentPropertyValidate(type, box.text()))
                setBoxText(box, AgentPropertyOldValue.value_or(QString()));
            else if (type == VALUE_TYPE_DOUBLE)
                if (const QString tidy = DesignerRules::TidyDoubleText(box.text()); tidy != box.text())
                    setBoxText(box, tidy);
        }
    }
    // From here on, texts set by the program no longer count as edits.
    _editingBox = nullptr;
}

} // namespace quorvik::app
