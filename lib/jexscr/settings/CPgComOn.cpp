/*
 * Holds the branch's serial line settings. OnCreate fetches the offered baud rates and ports once
 * per creation; ScrDataSet reads the branch's online record into m_loaded and builds the combo
 * lists through CComSetRules::OnlineLists from the offered values, the record and the serial
 * devices present. GetNowInfo rebuilds a record from the combos' current texts, the checkbox and
 * the dial number. Changes are m_loaded against GetNowInfo, a write happens only when they differ,
 * and m_loaded follows a successful write.
 */
#include "CPgComOn.h"

#include "JexDisplayText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

// An index of -1 leaves the combo with no current item.
void Fill(QComboBox* combo, const CStringList& texts, int selected)
{
    combo->clear();
    for (const std::string& text : texts)
        combo->addItem(JexToDisplay(text));
    combo->setCurrentIndex(selected);
}

} // namespace

CPgComOn::CPgComOn(QWidget* parent) : CPgCom(parent)
{
    setObjectName("pgComOn");
    m_labelBaudrate = Named(new QLabel("Baud Rate (&R) : ", this), "labelBaudrate");
    m_cmbBaudrate = Named(new QComboBox(this), "cmbBaudrate");
    m_labelComport = Named(new QLabel("COM Port (&O) : ", this), "labelComport");
    m_cmbComport = Named(new QComboBox(this), "cmbComport");
    m_chkDialModem = Named(new QCheckBox("Dial Modem (&D)", this), "chkDialModem");
    m_labelDialNumber = Named(new QLabel("Dial Number (&N) : ", this), "labelDialNumber");
    m_editDialNumber = Named(new QLineEdit(this), "editDialNumber");
    m_labelBaudrate->setBuddy(m_cmbBaudrate);
    m_labelComport->setBuddy(m_cmbComport);
    m_labelDialNumber->setBuddy(m_editDialNumber);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_labelBaudrate, 0, 0);
    grid->addWidget(m_cmbBaudrate, 0, 1);
    grid->addWidget(m_labelComport, 1, 0);
    grid->addWidget(m_cmbComport, 1, 1);
    grid->addWidget(m_chkDialModem, 2, 0, 1, 2);
    grid->addWidget(m_labelDialNumber, 3, 0);
    grid->addWidget(m_editDialNumber, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
}

CPgComOn::~CPgComOn() = default;

void CPgComOn::OnCreate()
{
    // Runs before the first ScrDataSet, so the offered lists are ready for it; a page taken off
    // and shown again fetches them again.
    m_store.OfferedLines(m_offeredRates, m_offeredPorts);
}

void CPgComOn::ScrDataSet()
{
    m_loaded = m_store.ReadOnline(m_branch);
    const ComOnlineLists lists = CComSetRules::OnlineLists(m_offeredRates, m_offeredPorts, m_loaded,
                                                                m_store.SerialDevices());
    Fill(m_cmbBaudrate, lists.baudTexts, lists.baudIndex);
    Fill(m_cmbComport, lists.comTexts, lists.comIndex);
    // Any non-zero modem value ticks the checkbox.
    m_chkDialModem->setChecked(m_loaded.modem != 0);
    m_editDialNumber->setText(JexToDisplay(m_loaded.dialNumber));
}

_CommunicationSettings_OnlineInformation CPgComOn::GetNowInfo(bool* textOk) const
{
    // Only the dial number's conversion reports through textOk, so it is the only field
    // CheckPageData can refuse as not storable.
    return CComSetRules::OnlineNow(JexFromDisplay(m_cmbBaudrate->currentText()),
                                   JexFromDisplay(m_cmbComport->currentText()), m_chkDialModem->isChecked(),
                                   JexFromDisplay(m_editDialNumber->text(), textOk));
}

bool CPgComOn::CheckPageUpdate() const
{
    return IsCreated() && CComSetRules::OnlineChanged(m_loaded, GetNowInfo());
}

bool CPgComOn::CheckPageData()
{
    m_error = {};
    // A page not yet shown passes, with its error cleared.
    if (!IsCreated())
        return true;
    bool textOk = true;
    const _CommunicationSettings_OnlineInformation now = GetNowInfo(&textOk);
    if (!textOk)
        m_error = {ComField::DialNumber, std::string(CComSetRules::kMsgNotStorable), -1};
    else
        m_error = CComSetRules::CheckOnline(now);
    return !m_error.IsError();
}

bool CPgComOn::UpdatePageData()
{
    // Nothing changed means nothing is written, and that counts as success.
    if (!CheckPageUpdate())
        return true;
    const _CommunicationSettings_OnlineInformation now = GetNowInfo();
    // After a failed write m_loaded keeps the old record, so the changes are still reported.
    if (!m_store.WriteOnline(m_branch, now))
        return false;
    m_loaded = now;
    return true;
}

QWidget* CPgComOn::ErrorControl(ComField field) const
{
    // Errors of any other field have no control to focus; ShowError then only shows the message.
    return field == ComField::DialNumber ? m_editDialNumber : nullptr;
}
