/*
 * Edits the communication settings: serial port, network, modem and IoT tabs, plus the PBX-over-IP
 * switch. Data flows through TValoresComunicacao. CC::Le reads the stored values (with the modem
 * sequence of the link, when there is one), Preenche puts them into the controls, and LeControles
 * reads them back. OK validates, compares with what is stored, writes with CC::Grava, then carries
 * the changes to the live link and may offer a restart. The restore buttons and listen mode only
 * rewrite the controls through CC helpers. comunicacao_ may be null; then every action on the live
 * link is skipped.
 */
#include "FrmConfCom.h"
#include "LinhaFormulario.h"

#include "core/app/Servicos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/link/ConfigRede.h"
#include "core/link/EnderecosLocais.h"
#include "core/link/FormComunicacao.h"
#include "core/link/ParametrosSerial.h"
#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "core/util/ui/DialogosArquivo.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace CC = ConfiguracaoComunicacao;

namespace {

QSpinBox* spin(QWidget* pai, int minimo, int maximo, const QString& nome)
{
    auto* s = new QSpinBox(pai);
    s->setRange(minimo, maximo);
    s->setObjectName(nome);
    return s;
}

// When the system lists no port, COM1 to COM32 are offered, each named the platform's way through
// NomePorta.
QStringList portasSeriais()
{
    QStringList portas;
    TfrmComunicacao::ListaPortasSeriais(portas);
    if (portas.isEmpty())
        for (int i = 1; i <= 32; ++i)
            portas << ParametrosSerial::NomePorta(QStringLiteral("COM%1").arg(i));
    return portas;
}


} // namespace

TfrmConfCom::TfrmConfCom(TfrmComunicacao* Comunicacao, QWidget* parent) : QDialog(parent), comunicacao_(Comunicacao)
{
    setObjectName(QStringLiteral("frmConfCom"));
    setWindowTitle(QStringLiteral("Configurações de Comunicação"));
    ckbPabxIP = new QCheckBox(QStringLiteral("Comunicar com o Pabx usando a Rede IP"), this);
    ckbPabxIP->setObjectName(QStringLiteral("ckbPabxIP"));
    pgcConfiguracoes = new QTabWidget(this);

    // Serial.
    auto* serial = new QWidget;
    auto* fs = new QFormLayout(serial);
    cmbPorta = new QComboBox(serial);
    cmbPorta->setObjectName(QStringLiteral("cmbPorta"));
    cmbPorta->setEditable(true);
    cmbPorta->addItems(portasSeriais());
    cmbVelocidade = new QComboBox(serial);
    cmbVelocidade->addItems(ParametrosSerial::Velocidades());
    cmbBitsParada = new QComboBox(serial);
    cmbBitsParada->addItems(ParametrosSerial::BitsParada());
    cmbBitsDados = new QComboBox(serial);
    cmbBitsDados->addItems(ParametrosSerial::BitsDados());
    cmbParidade = new QComboBox(serial);
    cmbParidade->addItems(ParametrosSerial::Paridades());
    // Timeout 3 to 20 in units of 100 ms (0.3 s to 2 s); 1 to 19 connection tries.
    spnSerial = spin(serial, 3, 20, QStringLiteral("spnSerial"));
    spnTentativas = spin(serial, 1, 19, QStringLiteral("spnTentativas"));
    ckbAutoReconecta = new QCheckBox(QStringLiteral("Auto Reconectar"), serial);
    ckbSincronizarHora = new QCheckBox(QStringLiteral("Sincronizar hora"), serial);
    ckbModoEscuta = new QCheckBox(QStringLiteral("Modo Escuta"), serial);
    ckbModoEscuta->setObjectName(QStringLiteral("ckbModoEscuta"));
    btnPadraoSerial = new QPushButton(QStringLiteral("&Restaurar Padrão"), serial);
    // The serial lists' labels go off with them (PBX over IP).
    fs->addRow(RotuloDe(cmbPorta, QStringLiteral("Porta:")), cmbPorta);
    fs->addRow(RotuloDe(cmbVelocidade, QStringLiteral("Velocidade:")), cmbVelocidade);
    fs->addRow(RotuloDe(cmbBitsParada, QStringLiteral("Bits de parada:")), cmbBitsParada);
    fs->addRow(RotuloDe(cmbBitsDados, QStringLiteral("Bits de dados:")), cmbBitsDados);
    fs->addRow(RotuloDe(cmbParidade, QStringLiteral("Paridade:")), cmbParidade);
    fs->addRow(QStringLiteral("TimeOut:"), LinhaFormulario(serial, {spnSerial, new QLabel(QStringLiteral("x 100 ms"))}));
    fs->addRow(QStringLiteral("Tentativas de conexão:"), spnTentativas);
    fs->addRow(LinhaFormulario(serial, {ckbAutoReconecta, ckbSincronizarHora, ckbModoEscuta}));
    fs->addRow(btnPadraoSerial);
    pgcConfiguracoes->addTab(serial, QStringLiteral("Serial"));

    // Network.
    auto* rede = new QWidget;
    auto* fr = new QFormLayout(rede);
    cmbIPMaquina = new QComboBox(rede);
    cmbIPMaquina->setObjectName(QStringLiteral("cmbIPMaquina"));
    cmbIPMaquina->setEditable(true);
    cmbIPMaquina->addItems(ListaIPsLocais());
    ckbIPDinamicoLocal = new QCheckBox(QStringLiteral("Usar IP Dinâmico"), rede);
    eIpServidor = new QLineEdit(rede);
    ckbIPDinamicoServidor = new QCheckBox(QStringLiteral("Usar IP Dinâmico"), rede);
    spePortaUDP = spin(rede, 1, 65535, QStringLiteral("spePortaUDP"));
    eIPBroadCast = new QLineEdit(rede);
    eIPBroadCast->setObjectName(QStringLiteral("eIPBroadCast"));
    eIPBroadCast->setMaxLength(15);
    // UDP timeout 6 to 30 × 100 ms (0.6 s to 3 s); pause between sends 1 to 99 × 10 ms (10 ms to
    // 990 ms).
    speUDP = spin(rede, 6, 30, QStringLiteral("speUDP"));
    speEnvioUDP = spin(rede, 1, 99, QStringLiteral("speEnvioUDP"));
    ckbForcarBroadCast = new QCheckBox(QStringLiteral("Forçar BroadCast"), rede);
    spePortaShocket = spin(rede, 1, 65535, QStringLiteral("spePortaShocket"));
    cmbIPPabx = new QComboBox(rede);
    cmbIPPabx->setObjectName(QStringLiteral("cmbIPPabx"));
    cmbIPPabx->setEditable(true);
    spePortaPabx = spin(rede, 1, 65535, QStringLiteral("spePortaPabx"));
    spePortaPabxTCP = spin(rede, 1, 65535, QStringLiteral("spePortaPabxTCP"));
    ckbUsarTCP = new QCheckBox(QStringLiteral("Usar TCP (para acesso remoto  ao Pabx)"), rede);
    ckbUsarTCP->setObjectName(QStringLiteral("ckbUsarTCP"));
    btnDetectarPabx = new QPushButton(QStringLiteral("Detectar Pabx"), rede);
    btnDetectarPabx->setObjectName(QStringLiteral("btnDetectarPabx"));
    btnPadraoRede = new QPushButton(QStringLiteral("&Restaurar Padrão"), rede);
    fr->addRow(QStringLiteral("IP Local:"), LinhaFormulario(rede, {cmbIPMaquina, ckbIPDinamicoLocal}));
    fr->addRow(RotuloDe(eIpServidor, QStringLiteral("IP Servidor:")),
               LinhaFormulario(rede, {eIpServidor, ckbIPDinamicoServidor}));
    fr->addRow(RotuloDe(spePortaUDP, QStringLiteral("Porta Servidor:")),
               LinhaFormulario(rede, {spePortaUDP, new QLabel(QStringLiteral(" Web:")), spePortaShocket}));
    fr->addRow(QStringLiteral("IP BroadCast: "), LinhaFormulario(rede, {eIPBroadCast, ckbForcarBroadCast}));
    fr->addRow(QStringLiteral("TimeOut:"), LinhaFormulario(rede, {speUDP, new QLabel(QStringLiteral("x 100 ms"))}));
    fr->addRow(QStringLiteral("Pausa/Envio:"), LinhaFormulario(rede, {speEnvioUDP, new QLabel(QStringLiteral("x 10 ms"))}));
    fr->addRow(QStringLiteral("IP Pabx:"), LinhaFormulario(rede, {cmbIPPabx, btnDetectarPabx}));
    fr->addRow(QStringLiteral("Porta Pabx:"),
               LinhaFormulario(rede, {spePortaPabx, RotuloDe(spePortaPabx, QStringLiteral("(UDP)")), spePortaPabxTCP,
                                      RotuloDe(spePortaPabxTCP, QStringLiteral("(TCP)"))}));
    fr->addRow(ckbUsarTCP);
    fr->addRow(btnPadraoRede);
    pgcConfiguracoes->addTab(rede, QStringLiteral("Rede"));

    // Modem.
    auto* modem = new QWidget;
    auto* fm = new QFormLayout(modem);
    ckbModem = new QCheckBox(QStringLiteral("Utilizar modem para conexão com VEK remoto."), modem);
    eNumero = new QLineEdit(modem);
    eNumero->setObjectName(QStringLiteral("eNumero"));
    memComandos = new QPlainTextEdit(modem);
    ckbMonitorar = new QCheckBox(QStringLiteral("Monitorar conexões remotas na porta:"), modem);
    cmbPortaModem = new QComboBox(modem);
    cmbPortaModem->setEditable(true);
    cmbPortaModem->addItems(portasSeriais());
    bbtnLog = new QPushButton(QStringLiteral("Log"), modem);
    fm->addRow(ckbModem);
    fm->addRow(QStringLiteral("Número destino:"), eNumero);
    fm->addRow(QStringLiteral("Comandos:"), memComandos);
    fm->addRow(LinhaFormulario(modem, {ckbMonitorar, cmbPortaModem, bbtnLog}));
    pgcConfiguracoes->addTab(modem, QStringLiteral("Modem"));

    // IoT.
    auto* iot = new QWidget;
    auto* fi = new QFormLayout(iot);
    ckbAtivarIOT = new QCheckBox(QStringLiteral("Ativa Sistema de Comandos via IoT para VEK (experimental)"), iot);
    ckbAtivarIOT->setObjectName(QStringLiteral("ckbAtivarIOT"));
    ckbIoTPonto = new QCheckBox(QStringLiteral("Busca Registros de Ponto (Cloud)"), iot);
    eCanalPonto = new QLineEdit(iot);
    eCanalPonto->setObjectName(QStringLiteral("eCanalPonto"));
    ckbIoTFecho = new QCheckBox(QStringLiteral("Busca Comandos de Abertura de Fechadura (Cloud)"), iot);
    ckbIoTFecho->setObjectName(QStringLiteral("ckbIoTFecho"));
    eCanalFecho = new QLineEdit(iot);
    eCanalFecho->setObjectName(QStringLiteral("eCanalFecho"));
    // The lock feed is not switched on or pointed elsewhere from here: it
    // keeps what is stored.
    ckbIoTFecho->setEnabled(false);
    eCanalFecho->setEnabled(false);
    eIoTIntervalo = new QLineEdit(iot);
    eIoTIntervalo->setObjectName(QStringLiteral("eIoTIntervalo"));
    btnPontoIoT = new QPushButton(QStringLiteral("Busca Manual"), iot);
    speBuscaPontos = new QPushButton(QStringLiteral("..."), iot);
    // These buttons work only when the records subsystem filled the matching entry.
    btnPontoIoT->setEnabled(bool(Servicos().Registros.BuscaInformacoesIoT));
    speBuscaPontos->setEnabled(bool(Servicos().Registros.ImportaPontos));
    fi->addRow(ckbAtivarIOT);
    fi->addRow(LinhaFormulario(iot, {ckbIoTPonto, eCanalPonto, speBuscaPontos}));
    fi->addRow(LinhaFormulario(iot, {ckbIoTFecho, eCanalFecho}));
    fi->addRow(QStringLiteral("Intervalo de Comandos IoT:"), LinhaFormulario(iot, {eIoTIntervalo, new QLabel(QStringLiteral("(segundos)"))}));
    fi->addRow(btnPontoIoT);
    pgcConfiguracoes->addTab(iot, QStringLiteral("IoT"));

    bbtnOK = new QPushButton(QStringLiteral("&OK"), this);
    bbtnOK->setObjectName(QStringLiteral("bbtnOK"));
    bbtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bbtnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(bbtnAjuda);
    botoes->addStretch();
    for (QPushButton* b : {bbtnOK, bbtnCancelar, bbtnFechar})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ckbPabxIP);
    layout->addWidget(pgcConfiguracoes);
    layout->addLayout(botoes);

    // The server's address and port are not set here.
    eIpServidor->setEnabled(false);
    ckbIPDinamicoServidor->setEnabled(false);
    spePortaUDP->setEnabled(false);

    // Detection listens for one second: when the single shot fires, the link's detection flag is
    // cleared.
    tmDetectaPabx.setSingleShot(true);
    tmDetectaPabx.setInterval(1000);
    connect(&tmDetectaPabx, &QTimer::timeout, this, [this] {
        if (comunicacao_)
            comunicacao_->DetectandoPabx = false;
    });
    if (comunicacao_)
        connect(comunicacao_, &TfrmComunicacao::PabxEncontrado, this, [this](const QString& endereco) {
            // Each answering address is listed once. The first one becomes Vek->IPPabx only while
            // none is stored; detection clears it first, so the first answer after a detection
            // becomes the current choice.
            if (cmbIPPabx->findText(endereco) < 0)
                cmbIPPabx->addItem(endereco);
            if (Vek->IPPabx.isEmpty()) {
                Vek->IPPabx = endereco;
                cmbIPPabx->setCurrentText(endereco);
            }
        });

    // Restarts through the main window; answers false when there is none.
    Reinicia = [] { return frmVEK && frmVEK->ReiniciaPrograma(); };
    connect(bbtnOK, &QPushButton::clicked, this, [this] {
        // A throw inside the save is shown with this prefix. accept is reached only at the end of
        // bbtnOKClick, so on failure the dialog stays open.
        guard(QStringLiteral("Erro ao salvar configurações de comunicação.\r\nErro: "), [this] { bbtnOKClick(); });
    });
    // Cancel refills the controls with the current values after CC::RestauraSerialEModem merges
    // the stored ones into them; Fechar does the same, then rejects.
    const auto cancela = [this] {
        TValoresComunicacao v = LeControles();
        CC::RestauraSerialEModem(v, CC::Le(modemLink()));
        Preenche(v);
    };
    connect(bbtnCancelar, &QPushButton::clicked, this, cancela);
    connect(bbtnFechar, &QPushButton::clicked, this, [this, cancela] {
        cancela();
        reject();
    });
    connect(bbtnAjuda, &QPushButton::clicked, this, [] { MostraAjuda(3); });
    connect(btnPadraoSerial, &QPushButton::clicked, this, [this] {
        TValoresComunicacao v = LeControles();
        // The default serial settings take the first port listed in the combo. Like the network
        // default below, nothing is stored until OK.
        CC::PadraoSerial(v, primeiraPorta());
        Preenche(v);
    });
    connect(btnPadraoRede, &QPushButton::clicked, this, [this] {
        TValoresComunicacao v = LeControles();
        CC::PadraoRede(v, IPLocal());
        Preenche(v);
    });
    connect(ckbModoEscuta, &QCheckBox::clicked, this, [this](bool ligado) {
        TValoresComunicacao v = LeControles();
        CC::AplicaModoEscuta(v, ligado);
        Preenche(v);
    });
    connect(ckbIPDinamicoLocal, &QCheckBox::clicked, this, [this](bool ligado) {
        // Dynamic local IP disables the combo and shows the machine's current address; unchecking
        // brings back the stored ConfigRede().IPComputador.
        cmbIPMaquina->setEnabled(!ligado);
        cmbIPMaquina->setCurrentText(ligado ? IPLocal() : ConfigRede().IPComputador);
    });
    // PBX over IP turns off the serial lists; their labels follow them through RotuloDe.
    connect(ckbPabxIP, &QCheckBox::clicked, this, [this](bool ligado) { serialHabilitada(!ligado); });
    connect(ckbUsarTCP, &QCheckBox::clicked, this, [this] { ckbUsarTCPClick(); });
    connect(btnDetectarPabx, &QPushButton::clicked, this, [this] { btnDetectarPabxClick(); });
    connect(ckbAtivarIOT, &QCheckBox::clicked, this, [this] { ckbAtivarIOTClick(); });
    connect(btnPontoIoT, &QPushButton::clicked, this, [this] { btnPontoIoTClick(); });
    connect(speBuscaPontos, &QPushButton::clicked, this, [this] { speBuscaPontosClick(); });
    connect(bbtnLog, &QPushButton::clicked, this, [this] { MostraLog(comunicacao_ ? comunicacao_->Modem.Log : QString()); });
}

TSequenciaModem* TfrmConfCom::modemLink() const
{
    return comunicacao_ ? &comunicacao_->Modem : nullptr;
}

QString TfrmConfCom::primeiraPorta() const
{
    return cmbPorta->count() > 0 ? cmbPorta->itemText(0) : QString();
}

void TfrmConfCom::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each show refills from storage, so edits left behind by Fechar or closing the window never
    // linger.
    Preenche(CC::Le(modemLink()));
    bool podeAlterar = false;
    // A throw from the permission check leaves podeAlterar false, so the dialog is read-only. Only
    // the first three tabs (serial, network, modem) follow the right; the IoT tab at index 3 stays
    // enabled.
    guard(QString(), [&] { podeAlterar = VerificaPermissao(DireitoConfiguracoes, AcaoAlterar); });
    for (int i = 0; i < 3; ++i)
        pgcConfiguracoes->widget(i)->setEnabled(podeAlterar);
    pgcConfiguracoes->setCurrentIndex(0);
}

void TfrmConfCom::serialHabilitada(bool Habilitada)
{
    for (QWidget* w : {static_cast<QWidget*>(cmbPorta), static_cast<QWidget*>(cmbVelocidade),
                       static_cast<QWidget*>(cmbBitsParada), static_cast<QWidget*>(cmbBitsDados),
                       static_cast<QWidget*>(cmbParidade)})
        w->setEnabled(Habilitada);
}

void TfrmConfCom::tcpHabilitado(bool Tcp)
{
    spePortaPabxTCP->setEnabled(Tcp);
    spePortaPabx->setEnabled(!Tcp);
}

void TfrmConfCom::Preenche(const TValoresComunicacao& v)
{
    preenchendo_ = true;
    cmbPorta->setCurrentText(v.Porta);
    cmbVelocidade->setCurrentIndex(v.Velocidade);
    cmbBitsParada->setCurrentIndex(v.BitsParada);
    cmbBitsDados->setCurrentIndex(v.BitsDados);
    cmbParidade->setCurrentIndex(v.Paridade);
    spnSerial->setValue(v.TimeOut);
    spnTentativas->setValue(v.Tentativas);
    ckbAutoReconecta->setChecked(v.AutoReconecta);
    ckbSincronizarHora->setChecked(v.SincronizarHora);
    ckbModoEscuta->setChecked(v.ModoEscuta);
    ckbPabxIP->setChecked(v.PabxIP);
    // setChecked does not emit clicked, so the enabling that the click handlers would do is
    // repeated here to match the values.
    serialHabilitada(!v.PabxIP);
    cmbIPMaquina->setCurrentText(v.IPComputador);
    ckbIPDinamicoLocal->setChecked(v.IPDinamicoLocal);
    cmbIPMaquina->setEnabled(!v.IPDinamicoLocal);
    eIpServidor->setText(v.IPServidor);
    ckbIPDinamicoServidor->setChecked(v.IPDinamicoServidor);
    spePortaUDP->setValue(v.PortaUDP);
    eIPBroadCast->setText(v.IPBroadCast);
    speUDP->setValue(v.TimeOutUDP);
    speEnvioUDP->setValue(v.PausaEnvioUDP);
    ckbForcarBroadCast->setChecked(v.ForcarBroadCast);
    spePortaShocket->setValue(v.PortaShocket);
    cmbIPPabx->setCurrentText(v.IPPabx);
    spePortaPabx->setValue(v.PortaPabx);
    spePortaPabxTCP->setValue(v.PortaPabxTCP);
    ckbUsarTCP->setChecked(v.UsarTCP);
    tcpHabilitado(v.UsarTCP);
    ckbModem->setChecked(v.ModemAtivado);
    eNumero->setText(v.NumeroModem);
    // One modem command per line. LeControles splits skipping empty parts, so blank lines
    // disappear on the next read.
    memComandos->setPlainText(v.ComandosModem.join(QLatin1Char('\n')));
    ckbMonitorar->setChecked(v.MonitorarModem);
    cmbPortaModem->setCurrentText(v.PortaModem);
    ckbAtivarIOT->setChecked(v.IoTAtivo);
    ckbIoTPonto->setChecked(v.IoTPonto);
    eCanalPonto->setText(v.CanalPonto);
    eIoTIntervalo->setText(v.IntervaloIoT);
    ckbIoTFecho->setChecked(v.IoTFechadura);
    eCanalFecho->setText(v.CanalFechadura);
    // Kept so that LeControles can carry the values with no control of their own.
    mostrados_ = v;
    preenchendo_ = false;
}

TValoresComunicacao TfrmConfCom::LeControles() const
{
    TValoresComunicacao v;
    v.Porta = cmbPorta->currentText().trimmed();
    v.Velocidade = cmbVelocidade->currentIndex();
    v.BitsParada = cmbBitsParada->currentIndex();
    v.BitsDados = cmbBitsDados->currentIndex();
    v.Paridade = cmbParidade->currentIndex();
    v.TimeOut = spnSerial->value();
    v.Tentativas = spnTentativas->value();
    v.AutoReconecta = ckbAutoReconecta->isChecked();
    v.SincronizarHora = ckbSincronizarHora->isChecked();
    v.ModoEscuta = ckbModoEscuta->isChecked();
    v.PabxIP = ckbPabxIP->isChecked();
    v.IPDinamicoLocal = ckbIPDinamicoLocal->isChecked();
    // With dynamic IP the machine's current address is taken, not the combo's text.
    v.IPComputador = v.IPDinamicoLocal ? IPLocal() : cmbIPMaquina->currentText().trimmed();
    v.IPServidor = eIpServidor->text().trimmed();
    v.IPDinamicoServidor = ckbIPDinamicoServidor->isChecked();
    v.PortaUDP = spePortaUDP->value();
    v.IPBroadCast = eIPBroadCast->text().trimmed();
    v.TimeOutUDP = speUDP->value();
    v.PausaEnvioUDP = speEnvioUDP->value();
    v.ForcarBroadCast = ckbForcarBroadCast->isChecked();
    v.PortaShocket = spePortaShocket->value();
    v.IPPabx = cmbIPPabx->currentText().trimmed();
    v.PortaPabx = spePortaPabx->value();
    v.PortaPabxTCP = spePortaPabxTCP->value();
    v.UsarTCP = ckbUsarTCP->isChecked();
    v.ModemAtivado = ckbModem->isChecked();
    v.NumeroModem = eNumero->text().trimmed();
    v.ComandosModem = memComandos->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    v.MonitorarModem = ckbMonitorar->isChecked();
    v.PortaModem = cmbPortaModem->currentText().trimmed();
    v.IoTAtivo = ckbAtivarIOT->isChecked();
    v.IoTPonto = ckbIoTPonto->isChecked();
    v.CanalPonto = eCanalPonto->text().trimmed();
    v.IntervaloIoT = eIoTIntervalo->text().trimmed();
    v.IoTFechadura = ckbIoTFecho->isChecked();
    v.CanalFechadura = eCanalFecho->text().trimmed();
    // The poller's service and read keys are no field of this window: they
    // stay as they were read.
    v.ChavePonto = mostrados_.ChavePonto;
    v.ChaveFechadura = mostrados_.ChaveFechadura;
    v.ValidadeIoT = mostrados_.ValidadeIoT;
    v.ServidorIoT = mostrados_.ServidorIoT;
    return v;
}

bool TfrmConfCom::bbtnOKClick()
{
    // Valida answers with an error text; an empty one passes. On a refusal nothing is written and
    // the dialog stays open.
    const TValoresComunicacao novos = LeControles();
    const QString erro = CC::Valida(novos);
    if (!erro.isEmpty()) {
        Mensagens().warn(erro);
        return false;
    }
    // The old values are read before Grava overwrites them, so Compara sees old against new. It
    // also gets the addresses the live PBX-IP and station sockets are bound to, when the link
    // exists.
    const TValoresComunicacao antes = CC::Le(modemLink());
    TfrmComunicacao* f = comunicacao_;
    std::optional<TEnderecosSockets> sockets;
    if (f)
        sockets = TEnderecosSockets{f->ComunicacaoPabxIP.EnderecoLocal, f->ComunicacaoRede.EnderecoLocal};
    const TMudancasComunicacao m = CC::Compara(antes, novos, sockets);
    CC::Grava(novos, modemLink());
    bool reiniciar = false;
    if (m.EnderecoPabx) {
        // The connection goes to the old address: closed until the restart.
        if (f && f->ComunicacaoPabxIP.Ativo && f->ComunicacaoPabxIP.ConexaoTCP)
            guard(QString(), [f] { f->ComunicacaoPabxIP.Ativar(false); });
        // reiniciar accumulates: one question per kind of change, and any Yes restarts once at the
        // end.
        reiniciar |= Mensagens().ask(CC::PerguntaPabx, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No)
                     == MsgButton::Yes;
    }
    // The station port is reopened only on a running station link.
    if (m.PortaEstacoes && f && f->ComunicacaoRede.Ativo) {
        guard(QStringLiteral("Erro na inicialização da comunicação.Verifique suas configurações.\r\nErro: "),
              [f] { f->ComunicacaoRede.Reabre(); });
    }
    // Each rebind runs under its own guard, so a failure is shown and the rest of the save still
    // runs.
    const auto tomaEndereco = [](TComunicacaoRede& link) {
        guard(QStringLiteral("Erro na inicialização da comunicação.Verifique suas configurações.\r\nErro: "),
              [&link] { link.TomaEndereco(ConfigRede().IPComputador); });
    };
    if (m.EnderecoLocal) {
        if (f)
            tomaEndereco(f->ComunicacaoPabxIP);
        reiniciar |= Mensagens().ask(CC::PerguntaLocal, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No)
                     == MsgButton::Yes;
    }
    if (m.EnderecoEstacoes) {
        if (f)
            tomaEndereco(f->ComunicacaoRede);
        reiniciar |= Mensagens().ask(CC::PerguntaLocalEstacoes, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No)
                     == MsgButton::Yes;
    }
    // After the IoT poll is applied, the program's settings are written, then the messaging's
    // station settings when messaging is in the build.
    aplicaIoT(novos);
    Vek->SalvaConfiguracoes();
    if (Servicos().Mensagens.GravaConfiguracoes)
        Servicos().Mensagens.GravaConfiguracoes();
    accept();
    // The restart comes after accept, so the dialog is already closed.
    if (reiniciar && Reinicia)
        Reinicia();
    return true;
}

// The values are not passed on: AplicaIoT takes none, and it runs after they were stored.
void TfrmConfCom::aplicaIoT(const TValoresComunicacao&)
{
    if (Servicos().Registros.AplicaIoT)
        Servicos().Registros.AplicaIoT();
}

// The protocol switch takes effect at once, apart from OK. No reverts the box and the port
// enabling to Vek->UsarTCP; Yes stores the choice and restarts.
void TfrmConfCom::ckbUsarTCPClick()
{
    tcpHabilitado(ckbUsarTCP->isChecked());
    if (Mensagens().ask(CC::PerguntaProtocolo, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No) != MsgButton::Yes) {
        ckbUsarTCP->setChecked(Vek->UsarTCP);
        tcpHabilitado(Vek->UsarTCP);
        return;
    }
    Vek->UsarTCP = ckbUsarTCP->isChecked();
    Vek->SalvaConfiguracoes();
    if (Reinicia)
        Reinicia();
}

void TfrmConfCom::btnDetectarPabxClick()
{
    const TValoresComunicacao v = LeControles();
    QString aviso;
    // VerificaDeteccao may return a notice, which is shown, and a refusal, which is shown and
    // stops the detection.
    const QString recusa = CC::VerificaDeteccao(v, ListaIPsLocais(), aviso);
    if (!aviso.isEmpty())
        Mensagens().inform(aviso);
    if (!recusa.isEmpty()) {
        Mensagens().inform(recusa);
        return;
    }
    cmbIPPabx->clear();
    cmbIPPabx->setCurrentText(QString());
    // The stored PBX address is cleared so that the first PBX answering becomes the choice in the
    // PabxEncontrado handler.
    Vek->IPPabx.clear();
    if (!comunicacao_ || !frmVEK)
        return;
    // Every PBX that answers within the second is listed.
    comunicacao_->DetectandoPabx = true;
    tmDetectaPabx.start();
    // The detection flag is raised and the one-second timer started before the main window's
    // connect or disconnect runs.
    frmVEK->ConectaDesconecta();
}

void TfrmConfCom::ckbAtivarIOTClick()
{
    // The IoT switch is stored at once. It merges the stored values with the IoT fields on screen.
    // An invalid set restores the box from Vek->IoT.Ativo and stores nothing.
    TValoresComunicacao v = CC::Le(modemLink());
    copiaIoT(v);
    const QString erro = CC::Valida(v);
    if (!erro.isEmpty()) {
        Mensagens().warn(erro);
        ckbAtivarIOT->setChecked(Vek->IoT.Ativo);
        return;
    }
    CC::Grava(v, modemLink());
    aplicaIoT(v);
}

void TfrmConfCom::copiaIoT(TValoresComunicacao& v) const
{
    // Only the IoT fields are taken from the screen; every other field keeps what v held.
    const TValoresComunicacao tela = LeControles();
    v.IoTAtivo = tela.IoTAtivo;
    v.IoTPonto = tela.IoTPonto;
    v.CanalPonto = tela.CanalPonto;
    v.IntervaloIoT = tela.IntervaloIoT;
    v.IoTFechadura = tela.IoTFechadura;
    v.CanalFechadura = tela.CanalFechadura;
}

void TfrmConfCom::btnPontoIoTClick()
{
    // Stored values are the base, so serial, network and modem edits not yet confirmed with OK are
    // left out of this write.
    TValoresComunicacao v = CC::Le(modemLink());
    const TValoresComunicacao antes = v;
    copiaIoT(v);
    // A manual poll stores the feeds, not the switch and the interval.
    v.IoTAtivo = antes.IoTAtivo;
    v.IntervaloIoT = antes.IntervaloIoT;
    CC::Grava(v, modemLink());
    if (Servicos().Registros.BuscaInformacoesIoT)
        guard(QString(), [] { Servicos().Registros.BuscaInformacoesIoT(); });
}

void TfrmConfCom::speBuscaPontosClick()
{
    const QString arquivo = EscolheArquivoAbrir(this, QStringLiteral("Abrir"), QStringLiteral("CSV (*.csv);;Todos (*)"));
    // A cancelled file choice returns an empty name and imports nothing.
    if (!arquivo.isEmpty() && Servicos().Registros.ImportaPontos)
        guard(QString(), [&] { Servicos().Registros.ImportaPontos(arquivo); });
}

// A read-only text box that both OK and Fechar close.
TfrmLog::TfrmLog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("Log"));
    memLog = new QPlainTextEdit(this);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memLog);
    layout->addLayout(botoes);
    resize(480, 360);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void MostraConfiguracoesComunicacao()
{
    // Without the right to open the settings, NegaAcao is called before the window is built.
    if (!VerificaPermissao(DireitoConfiguracoes, AcaoAbrir))
        NegaAcao();
    // The link may be null, for example when the start-up made none; the dialog then works on
    // storage alone.
    TfrmConfCom janela(frmVEK ? frmVEK->Comunicacao() : nullptr, frmVEK);
    janela.exec();
}

void MostraLog(const QString& Texto)
{
    TfrmLog janela(frmVEK);
    janela.memLog->setPlainText(Texto);
    janela.exec();
}
