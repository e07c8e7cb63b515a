/*
 * Builds the port set-up form from a PortSettings value and reads the edited values back through
 * settings(). Every combo except the port one stores each option's numeric value as item data, and
 * settings() casts that data back to the QSerialPort enum. The port combo is editable and is read
 * by its text. The select helper makes the incoming value the current item, appending it when the
 * list lacks it.
 */
#include "PortSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace {

// The object name lets the combo be found with findChild.
QComboBox* makeCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    return combo;
}

// Selects the entry holding value; a value outside the list is added so that
// opening and confirming the dialog never changes a setting by itself.
void select(QComboBox* combo, const QVariant& value, const QString& text)
{
    int index = combo->findData(value);
    if (index < 0) {
        combo->addItem(text, value);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

} // namespace

PortSetupDialog::PortSetupDialog(const PortSettings& s, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PortSetupDialog"));
    setWindowTitle(QStringLiteral("Configurações da porta"));

    cbPorta = makeCombo(this, "cbPorta");
    // Editable so that any device path can be typed; NoInsert keeps typed text out of the list,
    // since settings() reads the current text.
    cbPorta->setEditable(true);
    cbPorta->setInsertPolicy(QComboBox::NoInsert);
    // Ports are listed by system location, the full device path, and a location already in the
    // list is skipped.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QString location = info.systemLocation();
        if (cbPorta->findText(location) < 0)
            cbPorta->addItem(location);
    }
    // A current device the system does not list is put first, so the following findText always
    // finds it and it stays selected.
    if (cbPorta->findText(s.portName) < 0)
        cbPorta->insertItem(0, s.portName);
    cbPorta->setCurrentIndex(cbPorta->findText(s.portName));

    cbVelocidade = makeCombo(this, "cbVelocidade");
    for (qint32 rate : {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
        cbVelocidade->addItem(QString::number(rate), rate);
    select(cbVelocidade, s.baudRate, QString::number(s.baudRate));

    cbBitsDados = makeCombo(this, "cbBitsDados");
    // Item data and the lookup value are both plain ints, so findData compares like with like.
    for (auto bits : {QSerialPort::Data5, QSerialPort::Data6, QSerialPort::Data7, QSerialPort::Data8})
        cbBitsDados->addItem(QString::number(bits), int(bits));
    select(cbBitsDados, int(s.dataBits), QString::number(s.dataBits));

    cbParidade = makeCombo(this, "cbParidade");
    cbParidade->addItem(QStringLiteral("Nenhuma"), int(QSerialPort::NoParity));
    cbParidade->addItem(QStringLiteral("Ímpar"), int(QSerialPort::OddParity));
    cbParidade->addItem(QStringLiteral("Par"), int(QSerialPort::EvenParity));
    cbParidade->addItem(QStringLiteral("Marca"), int(QSerialPort::MarkParity));
    cbParidade->addItem(QStringLiteral("Espaço"), int(QSerialPort::SpaceParity));
    select(cbParidade, int(s.parity), QString::number(s.parity));

    // Linux serial drivers have no 1.5 stop bits.
    cbBitsParada = makeCombo(this, "cbBitsParada");
    cbBitsParada->addItem(QStringLiteral("1"), int(QSerialPort::OneStop));
    cbBitsParada->addItem(QStringLiteral("2"), int(QSerialPort::TwoStop));
    // Only one and two stop bits are offered; any other stored value is appended under the label
    // "1,5".
    select(cbBitsParada, int(s.stopBits), QStringLiteral("1,5"));

    cbControleFluxo = makeCombo(this, "cbControleFluxo");
    cbControleFluxo->addItem(QStringLiteral("Nenhum"), int(QSerialPort::NoFlowControl));
    cbControleFluxo->addItem(QStringLiteral("Hardware (RTS/CTS)"), int(QSerialPort::HardwareControl));
    cbControleFluxo->addItem(QStringLiteral("Software (XON/XOFF)"), int(QSerialPort::SoftwareControl));
    select(cbControleFluxo, int(s.flowControl), QString::number(s.flowControl));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Porta:"), cbPorta);
    form->addRow(QStringLiteral("&Velocidade:"), cbVelocidade);
    form->addRow(QStringLiteral("&Bits de dados:"), cbBitsDados);
    form->addRow(QStringLiteral("P&aridade:"), cbParidade);
    form->addRow(QStringLiteral("Bits de pa&rada:"), cbBitsParada);
    form->addRow(QStringLiteral("&Controle de fluxo:"), cbControleFluxo);

    auto* buttons = new QDialogButtonBox(this);
    // As the default button, OK is pressed by Enter.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

PortSettings PortSetupDialog::settings() const
{
    PortSettings s;
    // Spaces around a typed path are dropped and a short name becomes a /dev path: "ttyUSB0" gives
    // "/dev/ttyUSB0", the form PortSettings::from reports.
    s.portName = PortSettings::deviceLocation(cbPorta->currentText().trimmed());
    // Every item of these combos carries data, including those select appends, so currentData
    // holds the chosen value.
    s.baudRate = cbVelocidade->currentData().toInt();
    s.dataBits = QSerialPort::DataBits(cbBitsDados->currentData().toInt());
    s.parity = QSerialPort::Parity(cbParidade->currentData().toInt());
    s.stopBits = QSerialPort::StopBits(cbBitsParada->currentData().toInt());
    s.flowControl = QSerialPort::FlowControl(cbControleFluxo->currentData().toInt());
    return s;
}
