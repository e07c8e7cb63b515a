/*
 * Builds the interphone and door-phone page and links each control to the rule that stores and
 * sends its setting. The handlers edit C.Edicao, either directly or through
 * AlteraHorarioInterfone. Then they call the matching EfeProg rule with the door phone index where
 * one applies. The Mostra methods read the same working copy back under the fill flag, so
 * refilling never fires a handler. The door phone in view is the static PorteiroAtual, which arrow
 * steps change and which every fill clamps. Every change of it emits PorteiroAlterado.
 */
#include "programming/ui/PaginaInterfones.h"

#include "programming/ui/FrmProgsDisplayPorteiro.h"
#include "platform/ErrorGuard.h"
#include "programming/commands/ComandosAlarme.h"
#include "programming/commands/RegrasAlarme.h"
#include "programming/extcommands/ProgsPorteiro.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Shared by every instance and kept between page rebuilds; MostraPorteiro resets it to 0 when it
// is out of range.
int TPaginaInterfones::PorteiroAtual = 0;

TPaginaInterfones::TPaginaInterfones(TContextoComandos& C, bool& Preenchimento, QWidget* parent)
    : TPaginaProgramacao(C, Preenchimento, parent)
{
    QGroupBox* gpbInterfone = Grupo("gpbInterfone", QStringLiteral(" Interfones "));
    QWidget* pi = gpbInterfone;
    // Item index 0-2 maps to the stored value 1-3, so choosing "Alto" (index 2) stores
    // fbVolumeToque = 3.
    cmbInterfoneVolume = Lista("cmbInterfoneVolume", {QStringLiteral("Baixo"), QStringLiteral("Medio"), QStringLiteral("Alto")}, pi);
    // Same offset as the volume: index 0-2 is stored as fbAcionamento 1-3.
    cmbInterfoneAcionamento = Lista("cmbInterfoneAcionamento", {QStringLiteral("Fechadura1"), QStringLiteral("Fechadura2"),
                                                                QStringLiteral("Ambas Fechaduras")},
                                    pi);
    // Unlike volume and actuation, a schedule's item index is stored as fbTipo itself (0-3); only
    // 2 and 3 enable the time fields.
    const QStringList modos = {QStringLiteral("Bloquear sempre"), QStringLiteral("Permitir sempre"),
                               QStringLiteral("Permitir todos os dias"), QStringLiteral("Permitir nos dias utéis")};
    // Parallel name arrays indexed by k, in the order lock, password 1, password 2; this order
    // must match construtores and C.Edicao.Horarios.
    const char* combos[3] = {"cmbInterfoneFechadura", "cmbInterfoneSenha1", "cmbInterfoneSenha2"};
    const char* iniciais[3] = {"eInterfoneFechaduraInicial", "eInterfoneSenha1Inicial", "eInterfoneSenha2Inicial"};
    const char* finais[3] = {"eInterfoneFechaduraFinal", "eInterfoneSenha1Final", "eInterfoneSenha2Final"};
    const QStringList legendas = {QStringLiteral("Fechadura:"), QStringLiteral("Senha 1:"), QStringLiteral("Senha 2:")};
    {
        // Each schedule row uses columns 0-1 for the mode, 2-3 for the start time and 4-5 for the
        // end time; column 6 stretches to take the slack.
        auto* g = new QGridLayout(pi);
        Linha(g, 0, QStringLiteral("Volume do toque:"), cmbInterfoneVolume);
        Linha(g, 1, QStringLiteral("Acionamento:"), cmbInterfoneAcionamento);
        for (int k = 0; k < 3; ++k) {
            cmbHorarios[size_t(k)] = Lista(combos[k], modos, pi);
            eHorariosInicial[size_t(k)] = Hora(iniciais[k], pi);
            eHorariosFinal[size_t(k)] = Hora(finais[k], pi);
            Linha(g, 2 + k, legendas[k], cmbHorarios[size_t(k)]);
            lbHorariosInicial[size_t(k)] = Linha(g, 2 + k, QStringLiteral("Inicial:"), eHorariosInicial[size_t(k)], 2);
            lbHorariosFinal[size_t(k)] = Linha(g, 2 + k, QStringLiteral("Final:"), eHorariosFinal[size_t(k)], 4);
            // Lets eventFilter turn Enter in these time fields into Tab.
            eHorariosInicial[size_t(k)]->installEventFilter(this);
            eHorariosFinal[size_t(k)]->installEventFilter(this);
        }
        g->setColumnStretch(6, 1);
    }

    QGroupBox* gpbPorteiros = Grupo("gpbPorteiros", QStringLiteral(" Programações de Porteiros "));
    QWidget* pp = gpbPorteiros;
    lePorteiro = Numerico("lePorteiro", 2, pp);
    // Read-only because the door phone is chosen with the arrows only.
    lePorteiro->setReadOnly(true);
    udNavegPorteirosAnterior = Seta("udNavegPorteirosAnterior", false, pp);
    udNavegPorteirosProximo = Seta("udNavegPorteirosProximo", true, pp);
    leRamalPorteiro = Numerico("leRamalPorteiro", 8, pp);
    // Shown from the numbering plan and never typed.
    leRamalPorteiro->setReadOnly(true);
    leBloco = Numerico("leBloco", 3, pp);
    const QStringList fechaduras = {QStringLiteral("Modo Pulsado"), QStringLiteral("Pulso Único(Contínuo)"),
                                    QStringLiteral("Pulso Portão Elétrico"), QStringLiteral("Modo Contínuo (On-Off)")};
    cmbModoFech1 = Lista("cmbModoFech1", fechaduras, pp);
    cmbModoFech2 = Lista("cmbModoFech2", fechaduras, pp);
    cmbModoBotoeira = Lista("cmbModoBotoeira", {QStringLiteral("Bloqueada"), QStringLiteral("Aciona Fech. 1"),
                                                QStringLiteral("Aciona Fech. 2"), QStringLiteral("Aciona Fech. 1 e 2")},
                            pp);
    leTempoFech1 = Numerico("leTempoFech1", 4, pp);
    leTempoFech2 = Numerico("leTempoFech2", 4, pp);
    {
        auto* g = new QGridLayout(pp);
        auto* nav = new QHBoxLayout;
        nav->addWidget(new QLabel(QStringLiteral("Porteiro:")));
        nav->addWidget(lePorteiro);
        nav->addWidget(udNavegPorteirosAnterior);
        nav->addWidget(udNavegPorteirosProximo);
        nav->addWidget(new QLabel(QStringLiteral("Ramal:")));
        nav->addWidget(leRamalPorteiro);
        nav->addStretch();
        g->addLayout(nav, 0, 0, 1, 4);
        Linha(g, 1, QStringLiteral("Bloco:"), leBloco);
        Linha(g, 2, QStringLiteral("Modo Fech. 1:"), cmbModoFech1);
        Linha(g, 2, QStringLiteral("Tempo Fech. 1(ms):"), leTempoFech1, 2);
        Linha(g, 3, QStringLiteral("Modo Fech. 2:"), cmbModoFech2);
        Linha(g, 3, QStringLiteral("Tempo Fech. 2(ms):"), leTempoFech2, 2);
        Linha(g, 4, QStringLiteral("Modo Botoeira:"), cmbModoBotoeira);
        // Starts disabled as a dialog button; LigaDialogo enables it and wires the click.
        QPushButton* btnDisplayPorteiro = BotaoDialogo("btnDisplayPorteiro", QStringLiteral("Alterar Display Porteiro"), pp);
        g->addWidget(btnDisplayPorteiro, 5, 0, 1, 2, Qt::AlignLeft);
        // After this lambda, LigaDialogo runs Mostra. PorteiroAlterado lets other pages pick up
        // display changes.
        LigaDialogo(btnDisplayPorteiro, nullptr, [this] {
            MostraDisplayPorteiro(
                this->C, [this](quint8 Acao, const QString& Digitos) { return ComandoTerminal && ComandoTerminal(Acao, Digitos); },
                this);
            emit PorteiroAlterado();
        });
        g->setColumnStretch(4, 1);
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(gpbInterfone);
    v->addWidget(gpbPorteiros);
    v->addStretch();

    // Interphones.
    AoEscolher(cmbInterfoneVolume, [this](int Item) {
        // Choosing the item already stored does nothing, so no packet is queued for an unchanged
        // value.
        if (Item + 1 == this->C.Edicao.fbVolumeToque)
            return;
        this->C.Edicao.fbVolumeToque = quint8(Item + 1);
        EfeProgInterfoneVolume(this->C, 0);
    });
    AoEscolher(cmbInterfoneAcionamento, [this](int Item) {
        if (Item + 1 == this->C.Edicao.fbAcionamento)
            return;
        this->C.Edicao.fbAcionamento = quint8(Item + 1);
        EfeProgInterfoneAcionamento(this->C, 0);
    });
    // Static so the capture-free lambdas below can index it by k; entry k is the rule for
    // cmbHorarios[k].
    static constexpr void (*construtores[3])(TContextoComandos&, quint8) = {
        EfeProgInterfoneFechadura, EfeProgInterfoneSenha1, EfeProgInterfoneSenha2};
    for (int k = 0; k < 3; ++k) {
        AoEscolher(cmbHorarios[size_t(k)], [this, k](int Item) {
            TRHorario& h = this->C.Edicao.Horarios[size_t(k)];
            if (Item == h.fbTipo)
                return;
            // Stored before the rule runs, so the rule sees the new type.
            h.fbTipo = quint8(Item);
            construtores[k](this->C, 0);
            // Refills the page so the time fields and labels are enabled or disabled for the new
            // type.
            MostraInterfone();
        });
        for (bool inicial : {true, false}) {
            QLineEdit* campo = inicial ? eHorariosInicial[size_t(k)] : eHorariosFinal[size_t(k)];
            // Each of the six time fields passes its schedule index and which end it edits;
            // AlteraHorarioInterfone parses the text.
            AoSair(campo, [this, k, inicial, campo] { AlteraHorarioInterfone(this->C, k, inicial, campo->text()); });
        }
    }

    // Door phones.
    AoSair(leBloco, [this] {
        // Runs under guard with this text as the prefix of the error message.
        guard(QStringLiteral("Erro ao programar bloco porteiro.\r\nErro: "), [&] {
            TRPorteiro& p = this->C.Edicao.Porteiros[size_t(PorteiroAtual)];
            bool ok = false;
            const int b = leBloco->text().toInt(&ok);
            // An accepted block is stored and sent only when it differs from the stored one.
            // Invalid or out-of-range text is refused with a message, unless the field is empty.
            if (ok && b >= 0 && b <= FaixaPorteiro::BlocoMax) {
                if (b != p.fbBloco) {
                    p.fbBloco = quint8(b);
                    EfeProgPorteiroBloco(this->C, quint8(PorteiroAtual), 0);
                }
            } else if (!leBloco->text().isEmpty()) {
                emit Recusado(QStringLiteral("Bloco: 0 a 99"));
            }
            // Always rewrites the field under the fill flag, so it shows the stored block with two
            // digits whatever was typed; for example, stored 7 shows "07".
            Preenche([&] { leBloco->setText(QStringLiteral("%1").arg(p.fbBloco, 2, 10, QLatin1Char('0'))); });
        });
    });
    // Describes one door-phone list: the combo, the TRPorteiro byte it writes and the rule that
    // sends it. The lists below share one handler.
    struct Modo {
        QComboBox* Lista;
        quint8 TRPorteiro::*Campo;
        void (*Construtor)(TContextoComandos&, quint8, quint8);
    };
    for (const Modo& m : {Modo{cmbModoFech1, &TRPorteiro::fbFech1, EfeProgPorteiroModoFechadura1},
                          Modo{cmbModoFech2, &TRPorteiro::fbFech2, EfeProgPorteiroModoFechadura2},
                          Modo{cmbModoBotoeira, &TRPorteiro::fbBotoeira, EfeProgPorteiroModoBotoeira}})
        AoEscolher(m.Lista, [this, m](int Item) {
            // The item index is stored as the mode itself; MostraPorteiro shows values above 3 as
            // no selection.
            this->C.Edicao.Porteiros[size_t(PorteiroAtual)].*(m.Campo) = quint8(Item);
            m.Construtor(this->C, quint8(PorteiroAtual), 0);
        });
    // Same pattern for the two lock times, which are 16-bit fields with their own error text.
    struct Tempo {
        QLineEdit* Campo;
        quint16 TRPorteiro::*Valor;
        void (*Construtor)(TContextoComandos&, quint8, quint8);
        const char* Falha;
    };
    for (const Tempo& t : {Tempo{leTempoFech1, &TRPorteiro::fwTempoFech1, EfeProgPorteiroTempoFechadura1,
                                 "Erro ao programar tempo fechadura 1.\r\nErro: "},
                           Tempo{leTempoFech2, &TRPorteiro::fwTempoFech2, EfeProgPorteiroTempoFechadura2,
                                 "Erro ao programar tempo fechadura 2.\r\nErro: "}})
        AoSair(t.Campo, [this, t] {
            guard(QString::fromUtf8(t.Falha), [&] {
                quint16& valor = this->C.Edicao.Porteiros[size_t(PorteiroAtual)].*(t.Valor);
                bool ok = false;
                const int n = t.Campo->text().toInt(&ok);
                // A number in range that differs from the stored time is stored and sent.
                if (ok && n >= 0 && n <= FaixaPorteiro::TempoMax && n != valor) {
                    valor = quint16(n);
                    t.Construtor(this->C, quint8(PorteiroAtual), 0);
                } else if (t.Campo->text() != QString::number(valor)) {
                    Recusa(t.Campo, QString::number(valor),
                           t.Campo->text().isEmpty() ? QString() : QStringLiteral("Tempo: 0 a 9900 ms"));
                }
            });
        });
}

void TPaginaInterfones::udNavegPorteirosClick(bool Proximo)
{
    // PorteiroSeguinte and PorteiroAnterior choose the next index from the current one.
    PorteiroAtual = Proximo ? PorteiroSeguinte(quint8(PorteiroAtual)) : PorteiroAnterior(quint8(PorteiroAtual));
    MostraPorteiro();
    // The RFID page follows the same door phone through this signal.
    emit PorteiroAlterado();
}

void TPaginaInterfones::Mostra()
{
    MostraInterfone();
    MostraPorteiro();
}

// Fills only the interphone group; the door-phone group is filled by MostraPorteiro.
void TPaginaInterfones::MostraInterfone()
{
    Preenche([&] {
        guard(QStringLiteral("Erro ao mostrar programações de interfones.\r\nErro: "), [&] {
            const TRProgramacoes& e = C.Edicao;
            // A stored volume outside 1-3 leaves the list with no selection (-1) instead of a
            // wrong item.
            cmbInterfoneVolume->setCurrentIndex(e.fbVolumeToque >= 1 && e.fbVolumeToque <= 3 ? e.fbVolumeToque - 1 : -1);
            cmbInterfoneAcionamento->setCurrentIndex(e.fbAcionamento >= 1 && e.fbAcionamento <= 3 ? e.fbAcionamento - 1
                                                                                                 : -1);
            for (size_t k = 0; k < 3; ++k) {
                const TRHorario& h = e.Horarios[k];
                cmbHorarios[k]->setCurrentIndex(h.fbTipo <= 3 ? h.fbTipo : -1);
                // Only types 2 and 3 have a time window; for the other types both times and their
                // labels are disabled.
                const bool janela = h.fbTipo == 2 || h.fbTipo == 3;
                for (QWidget* w : std::initializer_list<QWidget*>{eHorariosInicial[k], eHorariosFinal[k],
                                                                  lbHorariosInicial[k], lbHorariosFinal[k]})
                    w->setEnabled(janela);
                // The texts are written even when the fields are disabled.
                eHorariosInicial[k]->setText(TextoHorarioInterfone(h, true));
                eHorariosFinal[k]->setText(TextoHorarioInterfone(h, false));
            }
        });
    });
}

void TPaginaInterfones::MostraPorteiro()
{
    Preenche([&] {
        // Keeps the shared index inside the door phones in use before it indexes Porteiros.
        if (PorteiroAtual < 0 || PorteiroAtual >= Pabx::PorteirosUsados)
            PorteiroAtual = 0;
        const TRPorteiro& p = C.Edicao.Porteiros[size_t(PorteiroAtual)];
        const auto d2 = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        // Shown one-based with two digits, so index 4 shows "05".
        lePorteiro->setText(d2(PorteiroAtual + 1));
        leRamalPorteiro->setText(C.Numeracao().RamalFlexivel(p.fwRamal));
        leBloco->setText(d2(p.fbBloco));
        // A door phone without locks shows every lock and button-mode control blank and disabled.
        const bool sem = PorteiroSemFechaduras(C.Edicao, quint8(PorteiroAtual));
        // Stored modes 0-3 select the item with the same index; any larger value shows no
        // selection.
        cmbModoFech1->setCurrentIndex(sem || p.fbFech1 > 3 ? -1 : p.fbFech1);
        cmbModoFech2->setCurrentIndex(sem || p.fbFech2 > 3 ? -1 : p.fbFech2);
        cmbModoBotoeira->setCurrentIndex(sem || p.fbBotoeira > 3 ? -1 : p.fbBotoeira);
        leTempoFech1->setText(sem ? QString() : QString::number(p.fwTempoFech1));
        leTempoFech2->setText(sem ? QString() : QString::number(p.fwTempoFech2));
        for (QWidget* w : std::initializer_list<QWidget*>{cmbModoFech1, cmbModoFech2, cmbModoBotoeira, leTempoFech1,
                                                          leTempoFech2})
            w->setEnabled(!sem);
    });
}

// Installed on the six schedule time fields in the constructor.
bool TPaginaInterfones::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Enter in a schedule time goes on to the next field, as Tab does.
    if (Evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(Evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // A synthetic Tab sent to the same field moves focus on as Tab does. Leaving the field
            // then runs its leave handler.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(Objeto, &tab);
            // Consumes the Enter itself so the line edit does not also act on it.
            return true;
        }
    }
    return TPaginaProgramacao::eventFilter(Objeto, Evento);
}
