/*
 * Builds the "Rede" page: the PBX's network interface (activation, DHCP, ports, addresses, log
 * server) and its IoT key and Situator integration, all kept in C.Edicao.Rede. Most fields commit
 * when they lose the focus or are clicked: the handler writes the working copy through an
 * Aplica/Altera/EfeProg call, then often rewrites the field from the stored value inside Preenche.
 * The two check boxes are different: a click only recomputes enabled states through Habilita, and
 * eventFilter commits them on focus-out. Mostra fills every field from the working copy inside
 * Preenche, calling Habilita as soon as the two boxes are set.
 */
#include "programming/ui/PaginaRede.h"

#include "core/users/ui/FiltroTeclas.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/commands/Integracao.h"
#include "programming/commands/ProgramacoesEspeciais.h"
#include "programming/extcommands/ProgsRede.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QString OctetosSituator(const std::array<quint8, 4>& Ip)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(Ip[0], 3, 10, QLatin1Char('0'))
        .arg(Ip[1], 3, 10, QLatin1Char('0'))
        .arg(Ip[2], 3, 10, QLatin1Char('0'))
        .arg(Ip[3], 3, 10, QLatin1Char('0'));
}

}

// An address field with four three-digit groups, where untyped positions show as '_'. It is
// parented to the page and not laid out; the caller places it, and eIPSituator is reparented into
// the integration group.
QLineEdit* TPaginaRede::Endereco(const char* Nome)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(Nome));
    e->setInputMask(QStringLiteral("999.999.999.999;_"));
    e->setMaximumWidth(130);
    return e;
}

// displayText keeps the mask's '_' placeholders, so these become spaces before parsing. For
// example, "1" typed in the first group reads as "1  .   .   .   ".
QString TPaginaRede::TextoMascara(const QLineEdit* Campo)
{
    QString t = Campo->displayText();
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t;
}

TPaginaRede::TPaginaRede(TContextoComandos& C, bool& Preenchimento, QWidget* parent)
    : TPaginaProgramacao(C, Preenchimento, parent)
{
    ckbRedeAtiva = Caixa("ckbRedeAtiva", QStringLiteral("Ativar"));
    ckbDHCP = Caixa("ckbDHCP", QStringLiteral("Ativar DHCP"));
    ePortaUDP = Numerico("ePortaUDP", 5);
    ePortaTCP = Numerico("ePortaTCP", 5);
    ePortaHTTP = Numerico("ePortaHTTP", 5);
    ePortaBilhetagem = Numerico("ePortaBilhetagem", 5);
    // Shown only: its value comes from PortaBilhetagem on the TCP port and is refreshed whenever a
    // port field is left.
    ePortaBilhetagem->setReadOnly(true);
    ePortaBilhetagem->setEnabled(false);
    // Display only; Mostra writes the MAC as hyphen-joined hex pairs.
    eMACAddress = Texto("eMACAddress", 17);
    eMACAddress->setEnabled(false);
    eLogServer = Endereco("eLogServer");
    eIP = Endereco("eIP");
    eNetMask = Endereco("eNetMask");
    eGateWay = Endereco("eGateWay");
    eIPDHCP = Texto("eIPDHCP", 20);
    eIPDHCP->setEnabled(false);

    QGroupBox* gpbRede = Grupo("gpbRede", QStringLiteral(" Rede e IoT "));
    QGroupBox* gerais = Grupo("gpbRedeGerais", QStringLiteral("  Configurações Gerais "), gpbRede);
    {
        auto* g = new QGridLayout(gerais);
        Linha(g, 0, QStringLiteral("Porta UDP :"), ePortaUDP);
        Linha(g, 1, QStringLiteral("Porta TCP :"), ePortaTCP);
        Linha(g, 2, QStringLiteral("Porta HTTP :"), ePortaHTTP);
        // The trailing 2 puts this label and field in the right-hand columns of the same rows as
        // the ports.
        Linha(g, 0, QStringLiteral("MAC address :"), eMACAddress, 2);
        Linha(g, 1, QStringLiteral("Servidor de Log:"), eLogServer, 2);
        Linha(g, 2, QStringLiteral("Porta Bilhetagem :"), ePortaBilhetagem, 2);
    }
    QGroupBox* fixo = Grupo("gpbRedeIPFixo", QStringLiteral("  Configurações IP Fixo  "), gpbRede);
    {
        auto* g = new QGridLayout(fixo);
        Linha(g, 0, QStringLiteral("Endereço IP:"), eIP);
        Linha(g, 1, QStringLiteral("Mascara de Rede: "), eNetMask);
        Linha(g, 2, QStringLiteral("Gateway: "), eGateWay);
    }
    QGroupBox* dhcp = Grupo("gpbRedeDHCP", QStringLiteral("  DHCP  "), gpbRede);
    {
        auto* g = new QGridLayout(dhcp);
        Linha(g, 0, QStringLiteral("Endereço IP:"), eIPDHCP);
        g->addWidget(ckbDHCP, 1, 0, 1, 2);
    }
    {
        auto* g = new QGridLayout(gpbRede);
        g->addWidget(ckbRedeAtiva, 0, 0);
        g->addWidget(gerais, 1, 0, 1, 2);
        g->addWidget(fixo, 2, 0);
        g->addWidget(dhcp, 2, 1);
    }

    QGroupBox* integracao = Grupo("gpbIntegracao", QStringLiteral(" Configurações de Integração "));
    ckbIoT = Caixa("ckbIoT", QStringLiteral("Ativar IoT"), integracao);
    // The key and the token are shown: the installer carries them to the
    // services' side.
    leChaveIoTAPI = Texto("leChaveIoTAPI", 16, integracao);
    new TFiltroTeclas(leChaveIoTAPI, FiltraTeclaChaveIoT);
    leChaveIoTAPI->setToolTip(QStringLiteral("Altera a Chave de API de Comandos do PABX"));
    // Only ASCII letters and digits of any length pass here; LimitaDigitacao caps the text at the
    // 16 characters that leChaveIoTAPIExit and the "Especial" box require.
    leChaveIoTAPI->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]*")), leChaveIoTAPI));
    LimitaDigitacao(leChaveIoTAPI, 16);
    leErrosIoT = Texto("leErrosIoT", 10, integracao);
    leErrosIoT->setReadOnly(true);
    ckbContaIoTPaga = Caixa("ckbContaIoTPaga", QStringLiteral("Especial"), integracao);
    Button1 = new QPushButton(QStringLiteral("Gerar"), integracao);
    Button1->setObjectName(QStringLiteral("Button1"));
    eIPSituator = Endereco("eIPSituator");
    // Endereco parented it to the page, so it is moved into the integration group that lays it
    // out.
    eIPSituator->setParent(integracao);
    ePortaSituator = Numerico("ePortaSituator", 5, integracao);
    eTokenSituator = Texto("eTokenSituator", Situator::TamanhoToken, integracao);
    eContaSituator = Texto("eContaSituator", Situator::TamanhoConta, integracao);
    eZonaSituator = Texto("eZonaSituator", Situator::TamanhoZona, integracao);
    {
        auto* g = new QGridLayout(integracao);
        g->addWidget(ckbIoT, 0, 0);
        Linha(g, 1, QStringLiteral("Chave de API:"), leChaveIoTAPI);
        g->addWidget(Button1, 1, 2);
        g->addWidget(ckbContaIoTPaga, 1, 3);
        Linha(g, 2, QStringLiteral("Erros IoT:"), leErrosIoT);
        Linha(g, 3, QStringLiteral("IP Situator:"), eIPSituator);
        Linha(g, 3, QStringLiteral("Porta TCP :"), ePortaSituator, 2);
        Linha(g, 4, QStringLiteral("Token:"), eTokenSituator);
        Linha(g, 5, QStringLiteral("Conta:"), eContaSituator);
        Linha(g, 5, QStringLiteral("Zona:"), eZonaSituator, 2);
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(gpbRede);
    v->addWidget(integracao);
    v->addStretch();

    // The two boxes take their value when they lose the focus.
    for (QCheckBox* b : {ckbRedeAtiva, ckbDHCP}) {
        // The page's eventFilter sees the FocusOut. The click only re-derives the enabled fields
        // from what is on screen and leaves the working copy alone.
        b->installEventFilter(this);
        connect(b, &QCheckBox::clicked, this, [this] { Habilita(); });
    }
    // Pairs each address field with its address kind and the TRRede member it is shown from, so
    // one loop wires all four.
    struct End {
        QLineEdit* Campo;
        EnderecoRede Qual;
        std::array<quint8, 4> TRRede::*Valor;
    };
    for (const End& e : {End{eIP, EnderecoRede::IP, &TRRede::fbIPRede}, End{eNetMask, EnderecoRede::Mascara, &TRRede::fbNetMask},
                         End{eGateWay, EnderecoRede::Gateway, &TRRede::fbGateWay},
                         End{eLogServer, EnderecoRede::LogServer, &TRRede::fbLogServer}})
        AoSair(e.Campo, [this, e] {
            // After the attempt, the field is rewritten from the stored member whatever the
            // outcome, so text that was not taken reverts to the working copy's address.
            AplicaEnderecoRede(this->C, e.Qual, TextoMascara(e.Campo));
            Preenche([&] { e.Campo->setText(FormataEnderecoIP(this->C.Edicao.Rede.*(e.Valor))); });
        });
    struct Porta {
        QLineEdit* Campo;
        PortaRede Qual;
        quint16 TRRede::*Valor;
    };
    for (const Porta& p : {Porta{ePortaUDP, PortaRede::UDP, &TRRede::fwPortaUDP},
                           Porta{ePortaTCP, PortaRede::TCP, &TRRede::fwPortaTCP},
                           Porta{ePortaHTTP, PortaRede::HTTP, &TRRede::fwPortaHTTP}})
        AoSair(p.Campo, [this, p] {
            // The before and after values tell a refused entry apart from one that was taken.
            const quint16 antes = this->C.Edicao.Rede.*(p.Valor);
            AplicaPortaRede(this->C, p.Qual, p.Campo->text());
            const quint16 agora = this->C.Edicao.Rede.*(p.Valor);
            // If the stored port did not move and the text differs from it, the entry was not
            // taken. If the stored port is 8080 and AplicaPortaRede leaves it at 8080 for "70000",
            // then "70000" is not "8080" and Recusa puts 8080 back with the range message.
            if (agora == antes && p.Campo->text() != QString::number(agora))
                Recusa(p.Campo, QString::number(agora), QStringLiteral("Porta: 0 a 65535"));
            // Refreshed after any of the three ports, though only the TCP port feeds it.
            Preenche([&] { ePortaBilhetagem->setText(QString::number(PortaBilhetagem(this->C.Edicao.Rede.fwPortaTCP))); });
        });

    // Integration.
    AoClicar(ckbIoT, [this](bool) {
        // Item 11 is flipped rather than set from the box, so the box and the working copy must
        // already agree; Mostra sets the box from this same item.
        quint8& f = this->C.Edicao.foProgsEspeciais[11];
        f = f ? 0 : 1;
        EfeProgEspecial99(this->C, 11, 0);
    });
    AoSair(leChaveIoTAPI, [this] { leChaveIoTAPIExit(); });
    AoClicar(ckbContaIoTPaga, [this](bool Marcado) {
        const QString chave = leChaveIoTAPI->text();
        // The check uses the key in the field, not the stored one, so a typed but uncommitted
        // 16-character key passes.
        if (chave.size() != 16) {
            Mensagens().inform(QStringLiteral("Chave de IoT invalida. É necessário configurar uma ChaveIoT primeiro"));
            return;
        }
        // The paid flag has no command of its own; it goes out with the IoT key command.
        this->C.Edicao.Rede.ContaIoTPaga = Marcado ? 1 : 0;
        guard(QStringLiteral("Erro no campo IoT#13#10"), [&] { EfeProgChaveIoT(this->C, 0); });
    });
    connect(Button1, &QPushButton::clicked, this, [this] {
        // Ignored while the page is filling or when the button cannot be changed.
        if (Preenchendo() || !Alteravel(Button1))
            return;
        // The generated key is written inside Preenche, then committed by the same path as leaving
        // the field, so it is validated and sent at once.
        Preenche([&] { leChaveIoTAPI->setText(GeraChaveIoT(16)); });
        leChaveIoTAPIExit();
    });
    AoSair(eIPSituator, [this] {
        AlteraIPSituator(this->C, TextoMascara(eIPSituator));
        // Like the network addresses, the field is reformatted from the stored octets, in the
        // padded form.
        Preenche([&] { eIPSituator->setText(OctetosSituator(this->C.Edicao.Rede.fbIPSituator)); });
    });
    AoSair(ePortaSituator, [this] {
        // The port and token fields revert only when their Altera call returns false; account and
        // zone are never rewritten.
        if (!AlteraPortaSituator(this->C, ePortaSituator->text()))
            Preenche([&] { ePortaSituator->setText(QString::number(this->C.Edicao.Rede.fwPortaSituator)); });
    });
    AoSair(eTokenSituator, [this] {
        if (!AlteraTokenSituator(this->C, eTokenSituator->text()))
            Preenche([&] { eTokenSituator->setText(this->C.Edicao.Rede.TokenSituator); });
    });
    AoSair(eContaSituator, [this] { AlteraContaSituator(this->C, eContaSituator->text()); });
    AoSair(eZonaSituator, [this] { AlteraZonaSituator(this->C, eZonaSituator->text()); });
}

// Called on leaving the key field and after "Gerar". An invalid key only raises a message, leaving
// both the stored key and the field as they were. A valid one is stored and sent.
void TPaginaRede::leChaveIoTAPIExit()
{
    guard(QStringLiteral("Erro no campo IoT#13#10"), [&] {
        const QString chave = leChaveIoTAPI->text();
        if (!ChaveIoTValida(chave)) {
            Mensagens().inform(QStringLiteral("Chave de IoT invalida. A chave deve conter 16 caracteres"));
            return;
        }
        C.Edicao.Rede.ChaveIoTAPI = chave;
        EfeProgChaveIoT(C, 0);
    });
}

bool TPaginaRede::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Commits happen only on focus-out, never while the page is filling.
    if (Evento->type() == QEvent::FocusOut && !Preenchendo()) {
        TRRede& r = C.Edicao.Rede;
        const bool alterada = (Objeto == ckbRedeAtiva && quint8(ckbRedeAtiva->isChecked()) != r.fbRedeAtiva) ||
                              (Objeto == ckbDHCP && quint8(ckbDHCP->isChecked()) != r.fbRedeDHCP);
        // A changed box that may not be changed is not committed and stays as the user left it on
        // screen.
        if (alterada && !Alteravel(static_cast<QWidget*>(Objeto)))
            return TPaginaProgramacao::eventFilter(Objeto, Evento);
        // Only the box that lost the focus is committed, and only when it differs from its stored
        // byte, so tabbing through the boxes sends nothing.
        if (Objeto == ckbRedeAtiva && quint8(ckbRedeAtiva->isChecked()) != r.fbRedeAtiva)
            guard(QStringLiteral("Erro ao programar ativação de rede.\r\nErro: "), [&] {
                r.fbRedeAtiva = ckbRedeAtiva->isChecked() ? 1 : 0;
                EfeProgRedeAtivacao(C, 0);
            });
        else if (Objeto == ckbDHCP && quint8(ckbDHCP->isChecked()) != r.fbRedeDHCP)
            guard(QStringLiteral("Erro ao programar DHCP de rede.\r\nErro: "), [&] {
                r.fbRedeDHCP = ckbDHCP->isChecked() ? 1 : 0;
                EfeProgRedeDHCP(C, 0);
            });
    }
    // Each path ends here, so the event is never consumed by this page.
    return TPaginaProgramacao::eventFilter(Objeto, Evento);
}

void TPaginaRede::Habilita()
{
    // Reads the boxes, not the working copy, because a click calls this before eventFilter
    // commits. With the network on and DHCP on, the ports stay enabled but eIP, eNetMask and
    // eGateWay are disabled; with the network off, all eight fields are disabled.
    const bool ativa = ckbRedeAtiva->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ckbDHCP, ePortaUDP, ePortaTCP, ePortaHTTP, eLogServer})
        w->setEnabled(ativa);
    for (QWidget* w : std::initializer_list<QWidget*>{eIP, eNetMask, eGateWay})
        w->setEnabled(ativa && !ckbDHCP->isChecked());
}

void TPaginaRede::Mostra()
{
    Preenche([&] {
        guard(QStringLiteral("Erro ao mostrar programações de Rede.\r\nErro: "), [&] {
            const TRRede& r = C.Edicao.Rede;
            ckbRedeAtiva->setChecked(r.fbRedeAtiva);
            ckbDHCP->setChecked(r.fbRedeDHCP);
            // Runs right after the two boxes are set, so the enabled states follow the stored
            // flags.
            Habilita();
            eNetMask->setText(FormataEnderecoIP(r.fbNetMask));
            eGateWay->setText(FormataEnderecoIP(r.fbGateWay));
            eIP->setText(FormataEnderecoIP(r.fbIPRede));
            eLogServer->setText(FormataEnderecoIP(r.fbLogServer));
            QStringList mac;
            for (quint8 b : r.fbMACAddress)
                mac << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
            eMACAddress->setText(mac.join(QLatin1Char('-')));
            ePortaUDP->setText(QString::number(r.fwPortaUDP));
            ePortaTCP->setText(QString::number(r.fwPortaTCP));
            ePortaHTTP->setText(QString::number(r.fwPortaHTTP));
            ePortaBilhetagem->setText(QString::number(PortaBilhetagem(r.fwPortaTCP)));
            ckbIoT->setChecked(C.Edicao.foProgsEspeciais[11]);
            leChaveIoTAPI->setText(r.ChaveIoTAPI);
            leErrosIoT->setText(QString::number(r.fiErrosIoT));
            ckbContaIoTPaga->setChecked(r.ContaIoTPaga);
            eIPSituator->setText(OctetosSituator(r.fbIPSituator));
            ePortaSituator->setText(QString::number(r.fwPortaSituator));
            eTokenSituator->setText(r.TokenSituator);
            eContaSituator->setText(r.ContaSituator);
            eZonaSituator->setText(r.ZonaSituator);
            // The DHCP-assigned address is shown only when DHCP is on; otherwise a fixed zero
            // text.
            eIPDHCP->setText(r.fbRedeDHCP ? FormataEnderecoIP(r.fbIPDHCP) : QStringLiteral(" 0 . 0 . 0 . 0 "));
        });
    });
}
