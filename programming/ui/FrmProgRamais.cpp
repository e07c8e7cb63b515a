/*
 * Shows and edits one extension at a time in the working copy C.Edicao: every show copies what the
 * PBX holds into that copy, decides whether the user may change it, displays extension 0 and
 * starts a one-second timer. Visualiza fills every control from the current extension with
 * preenchendo_ raised, so the change handlers, which all act on RamalAtual through RegrasRamal,
 * ignore that filling. The timer asks edicao_ whether to redisplay and whether changes are
 * pending, which drives Enviar and Visualizar. Closing by a button or by the window asks
 * podeFechar once, guarded by fechando_.
 */
#include "programming/ui/FrmProgRamais.h"

#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/GanchosProgramacao.h"
#include "programming/commands/ContextoComandos.h"
#include "programming/extcommands/ProgsRamal.h"
#include "programming/extcommands/RegrasRamal.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Numeracao.h"
#include "programming/ui/CampoAlterado.h"
#include "programming/ui/FrmEdicaoTabela.h"
#include "programming/ui/FrmListaProgs.h"
#include "programming/ui/NavegacaoTeclado.h"
#include "programming/ui/SomenteConsulta.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TfrmProgRamais::TfrmProgRamais(TContextoComandos& Contexto, TEnlaceProgramacao& Enlace, TfrmProgramacoes::Servicos S,
                               QWidget* parent)
    : QDialog(parent), C(Contexto), enlace_(Enlace), s_(std::move(S)), edicao_(Contexto.Pabx, Contexto.Edicao, Contexto.Fila)
{
    // Services left empty by the caller get these defaults; MostraProgramacoesRamal passes none,
    // so it gets all three.
    if (!s_.AbreEnvio)
        s_.AbreEnvio = [] { AbreEnvioProgramacoes(); };
    if (!s_.MostraLista)
        s_.MostraLista = [] { MostraListaProgramacoes(); };
    if (!s_.ListaEnviando)
        s_.ListaEnviando = ListaDuranteEnvio(enlace_, this);
    setWindowTitle(QStringLiteral("Programações de Ramal"));
    // Digit-only edits with a length limit; the validator still admits an empty text.
    auto digitos = [this](const char* Nome, int Maximo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(Nome));
        e->setMaxLength(Maximo);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        return e;
    };
    lbeNavegacao = digitos("lbeNavegacao", 8);
    lbeFixo = digitos("lbeFixo", 5);
    // Display only: Visualiza writes the fixed number there, the extension index plus the PBX's
    // first fixed number.
    lbeFixo->setReadOnly(true);
    lbeFixo->setStyleSheet(QStringLiteral("background: silver"));
    btnAnterior = new QToolButton(this);
    btnAnterior->setArrowType(Qt::LeftArrow);
    btnProximo = new QToolButton(this);
    btnProximo->setArrowType(Qt::RightArrow);
    auto caixa = [this](const char* Nome, const QString& Legenda) {
        auto* c = new QCheckBox(Legenda, this);
        c->setObjectName(QString::fromLatin1(Nome));
        return c;
    };
    ckbNaoPerturbe = caixa("ckbNaoPerturbe", QStringLiteral("Não Perturbe"));
    ckbNoturno = caixa("ckbNoturno", QStringLiteral("Noturno do Ramal"));
    ckbCadeado = caixa("ckbCadeado", QStringLiteral("Cadeado"));
    lbeSenha = digitos("lbeSenha", 4);
    lbeSenha->setEchoMode(QLineEdit::Password);
    lbeConfirma = digitos("lbeConfirma", 4);
    lbeConfirma->setEchoMode(QLineEdit::Password);
    auto lista = [this](const char* Nome, const QStringList& Itens) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(Nome));
        c->addItems(Itens);
        return c;
    };
    cmbDesvio = lista("cmbDesvio", {QStringLiteral("Desativado"), QStringLiteral("Sempre"), QStringLiteral("Se ocupado")});
    eDesvio = digitos("eDesvio", 22);
    cmbDespertador = lista("cmbDespertador", {QStringLiteral("Desativado"), QStringLiteral("No mesmo dia"),
                                              QStringLiteral("No dia seguinte"), QStringLiteral("Todos os dias utéis"),
                                              QStringLiteral("Todos os dias")});
    meDespertador = new QLineEdit(this);
    meDespertador->setObjectName(QStringLiteral("meDespertador"));
    // Unfilled positions show as '_', which the hora and minuto lambdas below strip.
    meDespertador->setInputMask(QStringLiteral("99:99;_"));
    cmbToques = lista("cmbToques", {QStringLiteral("Padrão"), QStringLiteral("Longo"), QStringLiteral("Médio"),
                                    QStringLiteral("Curto"), QStringLiteral("Duplo Longo"), QStringLiteral("Duplo Médio"),
                                    QStringLiteral("Duplo Curto"), QStringLiteral("Triplo"), QStringLiteral("Alerta"),
                                    QStringLiteral("Crescente")});
    bbtnEnviar = BotaoDialogoTabela(this, "bbtnEnviar", QStringLiteral("&Enviar"),
                                    QStringLiteral("Envia as alterações realizadas a central"));
    bbtnVisualizar = BotaoDialogoTabela(this, "bbtnVisualizar", QStringLiteral("&Visualizar"),
                                        QStringLiteral("Visualiza uma lista com as alterações não enviadas a central"));
    bbtnCancelar = BotaoDialogoTabela(this, "bbtnCancelar", QStringLiteral("&Cancelar"),
                                      QStringLiteral("Cancela as alterações realizadas que não foram enviadas a central"));
    bbtnOK = BotaoDialogoTabela(this, "bbtnOK", QStringLiteral("&OK"), QStringLiteral("Salva as alterações realizadas"));
    bbtnSair = BotaoDialogoTabela(this, "bbtnSair", QStringLiteral("&Sair"), QStringLiteral("Sair"));
    // There is no help page for this window: the button does nothing.
    bbtnAjuda = BotaoDialogoTabela(this, "bbtnAjuda", QStringLiteral("&Ajuda"), QString());
    TimerProg = new QTimer(this);
    // Polling interval of TimerProgTimer; showEvent starts it and the first accepted closing stops
    // it.
    TimerProg->setInterval(1000);

    auto* g = new QGridLayout;
    auto rotulo = [this](const QString& t) { return new QLabel(t, this); };
    g->addWidget(rotulo(QStringLiteral("Flexível:")), 0, 0);
    auto* nav = new QHBoxLayout;
    nav->addWidget(lbeNavegacao);
    nav->addWidget(btnAnterior);
    nav->addWidget(btnProximo);
    g->addLayout(nav, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Fixo:")), 0, 2);
    g->addWidget(lbeFixo, 0, 3);
    g->addWidget(ckbNaoPerturbe, 1, 0, 1, 2);
    g->addWidget(ckbNoturno, 1, 2, 1, 2);
    g->addWidget(ckbCadeado, 2, 0, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Senha:")), 3, 0);
    g->addWidget(lbeSenha, 3, 1);
    lbConfirma_ = rotulo(QStringLiteral("Confirma:"));
    g->addWidget(lbConfirma_, 3, 2);
    g->addWidget(lbeConfirma, 3, 3);
    g->addWidget(rotulo(QStringLiteral("Desvio:")), 4, 0);
    g->addWidget(cmbDesvio, 4, 1);
    g->addWidget(eDesvio, 4, 2, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Despertador:")), 5, 0);
    g->addWidget(cmbDespertador, 5, 1);
    g->addWidget(meDespertador, 5, 2);
    g->addWidget(rotulo(QStringLiteral("Toque:")), 6, 0);
    g->addWidget(cmbToques, 6, 1);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {bbtnEnviar, bbtnVisualizar, bbtnCancelar, bbtnOK, bbtnSair, bbtnAjuda})
        botoes->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);

    // Anyone may open the window and look; what is changed or sent here
    // needs the right to program, as in the editor.
    new TSomenteConsulta(this, [this] { return semDireito_ && isVisible(); });
    // Navigation and every button but Enviar are marked; Enviar asks the right itself when
    // clicked.
    for (QWidget* w : std::initializer_list<QWidget*>{btnAnterior, btnProximo, bbtnVisualizar, bbtnCancelar, bbtnOK,
                                                      bbtnSair, bbtnAjuda})
        TSomenteConsulta::MarcaConsulta(w);
    // A change that got past the window's refusal (a text pasted with the
    // mouse) is refused when it would be applied, and the extension shown again.
    const auto alteravel = [this](QWidget* Controle) {
        if (AlteracaoPermitida(Controle))
            return true;
        // Redisplaying puts the controls back to what the working copy holds, undoing the refused
        // change on screen.
        Visualiza(RamalAtual);
        return false;
    };

    using namespace RegrasRamal;
    // Wraps a signal handler so it runs only outside Visualiza's filling and only when the change
    // is allowed; the variadic form takes the bool of clicked and the int of activated alike.
    auto seLivre = [this, alteravel](QWidget* Controle, auto Acao) {
        return [this, alteravel, Controle, Acao](auto&&... a) {
            if (!preenchendo_ && alteravel(Controle))
                Acao(a...);
        };
    };
    // The same permission check for edits, whose action runs through AoSairAlterado.
    const auto aoSair = [this, alteravel](QLineEdit* Campo, std::function<void()> Acao) {
        AoSairAlterado(Campo, this, preenchendo_, [alteravel, Campo, Acao] {
            if (alteravel(Campo))
                Acao();
        });
    };
    // Keyboard stepping calls Navega; the predicate singles out the two number edits.
    new TNavegacaoTeclado(
        this, [this](const QWidget* Controle) { return Controle == lbeNavegacao || Controle == lbeFixo; },
        [this](bool Proximo) { Navega(Proximo); });
    connect(btnAnterior, &QToolButton::clicked, this, [this] { Navega(false); });
    connect(btnProximo, &QToolButton::clicked, this, [this] { Navega(true); });
    AoSairAlterado(lbeNavegacao, this, preenchendo_, [this] {
        // Maps the typed flexible number to an extension index; an empty text or a negative result
        // redisplays the current extension, restoring its number in the edit.
        const int indice = RamalNavegacao(C, lbeNavegacao->text());
        if (lbeNavegacao->text().isEmpty() || indice < 0)
            Visualiza(RamalAtual);
        else
            Visualiza(quint16(indice));
    });
    // One row per on/off feature, so the three boxes share one connection loop, each with its own
    // error text.
    const struct {
        QCheckBox* caixa;
        Opcao qual;
        const char* erro;
    } opcoes[] = {{ckbNaoPerturbe, Opcao::NaoPerturbe, "Erro ao programar não perturbe.\r\nErro: "},
                  {ckbNoturno, Opcao::Noturno, "Erro ao programar ramal noturno.\r\nErro: "},
                  {ckbCadeado, Opcao::Cadeado, "Erro ao programar ramal cadeado.\r\nErro: "}};
    for (const auto& o : opcoes)
        connect(o.caixa, &QCheckBox::clicked, this, seLivre(o.caixa, [this, o](bool Marcado) {
                    guard(QString::fromUtf8(o.erro), [&] { AlteraOpcao(C, RamalAtual, o.qual, Marcado); });
                }));
    // activated is emitted only for a user's choice, not for setCurrentIndex in Visualiza. The
    // redisplay refreshes the destination edit, whose text and enabled state depend on the mode.
    connect(cmbDesvio, &QComboBox::activated, this, seLivre(cmbDesvio, [this](int Item) {
                guard(QStringLiteral("Erro ao programar desvio ramal.\r\nErro: "), [&] {
                    AlteraModoDesvio(C, RamalAtual, Item);
                    Visualiza(RamalAtual);
                });
            }));
    aoSair(eDesvio, [this] {
        // An emptied destination is ignored; one refused by AlteraDestinoDesvio is cleared from
        // the edit.
        if (eDesvio->text().isEmpty())
            return;
        guard(QStringLiteral("Erro ao programar desvio ramal.\r\nErro: "), [&] {
            if (!AlteraDestinoDesvio(C, RamalAtual, eDesvio->text()))
                eDesvio->clear();
        });
    });
    // With the mask "99:99", characters 0-1 are the hour and 3-4 the minute; e.g. "07:3_" gives
    // "07" and "3".
    const auto hora = [this] { return meDespertador->text().left(2).remove(QLatin1Char('_')).trimmed(); };
    const auto minuto = [this] { return meDespertador->text().mid(3, 2).remove(QLatin1Char('_')).trimmed(); };
    connect(cmbDespertador, &QComboBox::activated, this, seLivre(cmbDespertador, [this, hora, minuto](int Item) {
                // Item 0 is "Desativado": the time edit is disabled and emptied, and the mode
                // still goes to AlteraModoDespertador with what the edit then holds.
                meDespertador->setEnabled(Item != 0);
                if (Item == 0)
                    meDespertador->clear();
                AlteraModoDespertador(C, RamalAtual, Item, hora(), minuto());
            }));
    aoSair(meDespertador, [this, hora, minuto] {
        // A new time is applied together with the mode currently chosen in the list.
        AlteraHoraDespertador(C, RamalAtual, cmbDespertador->currentIndex(), hora(), minuto());
    });
    connect(cmbToques, &QComboBox::activated, this,
            seLivre(cmbToques, [this](int Item) { AlteraTipoToque(C, RamalAtual, Item); }));
    // Changing the password takes two steps: senhaSaiu asks for a confirmation and confirmaSaiu
    // applies it.
    aoSair(lbeSenha, [this] { senhaSaiu(); });
    aoSair(lbeConfirma, [this] { confirmaSaiu(); });

    connect(TimerProg, &QTimer::timeout, this, &TfrmProgRamais::TimerProgTimer);
    connect(bbtnEnviar, &QPushButton::clicked, this, [this] {
        guard(QStringLiteral("Erro ao enviar programações.\r\nErro: "), [&] {
            // The link state decides whether sending is possible at all, before the right is
            // asked.
            if (!edicao_.PodeEnviar(enlace_.EstadoLink()))
                return;
            if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar))
                NegaAcao();
            // ListaEnviando is raised around the send and lowered once AbreEnvio returns.
            s_.ListaEnviando(true);
            s_.AbreEnvio();
            s_.ListaEnviando(false);
        });
    });
    connect(bbtnVisualizar, &QPushButton::clicked, this, [this] { s_.MostraLista(); });
    connect(bbtnCancelar, &QPushButton::clicked, this, [this] {
        guard(QStringLiteral("Erro ao desfazer programações.\r\nErro: "), [&] {
            // Redisplays only when Cancelar reports that something was undone.
            if (edicao_.Cancelar())
                Visualiza(RamalAtual);
        });
    });
    connect(bbtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbtnSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmProgRamais::showEvent(QShowEvent* e)
{
    // The state is rebuilt on each show, so reopening the window starts again from the PBX's
    // values at extension 0.
    QDialog::showEvent(e);
    // Start from what the PBX holds, and show it.
    RegrasRamal::CopiaRecursosVivos(C.Pabx, C.Edicao);
    fechando_ = false;
    semDireito_ = !PodeAlterarProgramacao();
    Visualiza(0);
    // Both stay disabled until a timer tick reports pending changes.
    bbtnEnviar->setEnabled(false);
    bbtnVisualizar->setEnabled(false);
    TimerProg->start();
}

void TfrmProgRamais::Visualiza(quint16 Indice)
{
    using namespace RegrasRamal;
    // Indices past the last extension are ignored, leaving RamalAtual and the controls unchanged.
    if (Indice >= Pabx::Ramais)
        return;
    RamalAtual = Indice;
    // Raised while the controls are set, so their handlers do not queue the values being
    // displayed.
    preenchendo_ = true;
    const TRRamal& r = C.Edicao.Ramais[Indice];
    const TNumeracao n = C.Numeracao();
    lbeNavegacao->setText(n.RamalFlexivel(Indice));
    // E.g. index 3 with a first fixed number of 200 shows "203".
    lbeFixo->setText(QString::number(Indice + C.Pabx.fwNumeracaoIni));
    ckbNaoPerturbe->setChecked(r.fbNaoPerturbe);
    ckbNoturno->setChecked(r.fbNoturno);
    ckbCadeado->setChecked(r.fbCadeado);
    lbeSenha->setText(TextoSenha(r.fwSenha));
    // The confirmation pair is hidden on every display; senhaSaiu shows it again.
    lbeConfirma->clear();
    lbeConfirma->hide();
    lbConfirma_->hide();
    const int desvio = ItemDesvio(r.fbTipoDesvio);
    // A type the list has no item for leaves the previous selection in place.
    if (desvio >= 0 && desvio < cmbDesvio->count())
        cmbDesvio->setCurrentIndex(desvio);
    bool habilitado = false;
    eDesvio->setText(TextoDestinoDesvio(C, Indice, habilitado));
    eDesvio->setEnabled(habilitado);
    const int despertador = TipoDespertadorParaIndice(r.fbTipoDespertador);
    cmbDespertador->setCurrentIndex(despertador);
    meDespertador->setEnabled(despertador != 0);
    meDespertador->setText(despertador != 0 ? FormataNenhum(r.fbHora, true) + QLatin1Char(':') + FormataNenhum(r.fbMin, true)
                                            : QString());
    // A ring type beyond the list shows as "Padrão".
    cmbToques->setCurrentIndex(r.fbTipoToque < cmbToques->count() ? r.fbTipoToque : 0);
    preenchendo_ = false;
}

void TfrmProgRamais::Navega(bool Proximo)
{
    Visualiza(RegrasRamal::ProximoRamal(C, RamalAtual, Proximo));
}

void TfrmProgRamais::senhaSaiu()
{
    const QString t = lbeSenha->text();
    const quint16 guardada = C.Edicao.Ramais[RamalAtual].fwSenha;
    // Only a complete password that differs from the stored one asks for confirmation: with 1234
    // stored, "5678" shows the confirm edit while "1234" hides it.
    if (t.size() == 4 && t.toInt() != guardada) {
        lbeConfirma->clear();
        lbConfirma_->show();
        lbeConfirma->show();
        return;
    }
    // An incomplete password is replaced by the stored one: "12" goes back to the text of 1234.
    if (t.size() != 4)
        lbeSenha->setText(RegrasRamal::TextoSenha(guardada));
    lbConfirma_->hide();
    lbeConfirma->hide();
}

void TfrmProgRamais::confirmaSaiu()
{
    guard(QStringLiteral("Erro ao programar confirmação de senha do ramal.\r\nErro: "), [&] {
        const QString senha = lbeSenha->text(), confirma = lbeConfirma->text();
        // A short or mismatched confirmation is cleared and stays shown for another try.
        if (senha.size() != 4 || senha != confirma) {
            lbeConfirma->clear();
            return;
        }
        // The confirmation is hidden only when the change is accepted.
        if (RegrasRamal::AlteraSenhaCadeado(C, RamalAtual, senha)) {
            lbConfirma_->hide();
            lbeConfirma->hide();
        }
    });
}

void TfrmProgRamais::TimerProgTimer()
{
    // Vek may be null; then no reception is reported.
    bool recebida = Vek ? Vek->ProgramacaoRecebida : false;
    const TEdicaoProgramacoes::TPassoTimer p = edicao_.PassoTimer(recebida);
    // Cleared after being passed on, so each received programming counts for one step only.
    if (Vek)
        Vek->ProgramacaoRecebida = false;
    if (p.Atualiza)
        Visualiza(RamalAtual);
    bbtnEnviar->setEnabled(p.Pendentes);
    bbtnVisualizar->setEnabled(p.Pendentes);
}

bool TfrmProgRamais::podeFechar()
{
    bool alterado = false;
    const bool pode = edicao_.PodeFechar(
        false, alterado, QStringLiteral("Existem programações não enviadas ao Pabx!\r\nDeseja salvá-las?"));
    // When PodeFechar reports a change, Vek is marked as altered.
    if (alterado && Vek)
        Vek->Alterado = true;
    // The terminal hook runs whether or not closing is allowed.
    if (GanchosProgramacao.AtualizaTerminal)
        GanchosProgramacao.AtualizaTerminal();
    return pode;
}

void TfrmProgRamais::done(int r)
{
    // done handles OK, Sair and Esc; closeEvent handles the window's close button. fechando_ makes
    // the question asked once, whichever path comes first, and showEvent clears it again.
    if (!fechando_) {
        if (!podeFechar())
            return;
        fechando_ = true;
        TimerProg->stop();
    }
    QDialog::done(r);
}

void TfrmProgRamais::closeEvent(QCloseEvent* e)
{
    if (!fechando_) {
        if (!podeFechar()) {
            // Ignoring the event keeps the window open.
            e->ignore();
            return;
        }
        fechando_ = true;
        TimerProg->stop();
    }
    QDialog::closeEvent(e);
}

void MostraProgramacoesRamal(TContextoComandos& C, TEnlaceProgramacao& Enlace, QWidget* Pai)
{
    guard(QStringLiteral("Erro ao abrir programações de ramal.\r\nErro: "), [&] {
        // Empty services, which the constructor replaces with its defaults; no right is asked to
        // open the window.
        TfrmProgRamais janela(C, Enlace, {}, Pai);
        janela.exec();
    });
}
