/*
 * Edits the time-clock shifts one at a time. turnos_ holds the list read from LeTurnosPontoConf
 * and atual_ is the index shown. Each weekday is a grid row of four times plus a total, with a
 * check box that enables the row. Mostra fills the controls with preenchendo_ set, so the fill is
 * not taken as a user edit. User edits call edita, which sets editando_, and Mostra first saves a
 * pending edit through Salva. A single window is kept in janelaConf and hidden rather than deleted
 * on close. Closing reloads the saved shifts through CarregaPontoConf and drops any unsaved edit.
 */
#include "records/timeclock/ui/FrmPontoConf.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "records/timeclock/RegrasPonto.h"
#include "records/timeclock/TurnosPonto.h"
#include "records/timeclock/TurnosPontoConf.h"
#include "records/timeclock/ui/FrmConfFeriados.h"
#include "records/timeclock/ui/FrmDigitarPonto.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QPointer<TfrmPontoConf> janelaConf;

// Window rows (Monday first) to the weekday index of the shift (Sunday 0).
constexpr int DiaDaLinha[7] = {1, 2, 3, 4, 5, 6, 0};

QString textoSegundos(int s)
{
    // Zero seconds shows as an empty edit, so a blank field and 0 look the same. Any other count
    // is shown as HH:mm:ss through HoraSegundos.
    return s ? HoraSegundos(s).toString(QStringLiteral("HH:mm:ss")) : QString();
}

// On a parse failure s is left unchanged and false is returned; the caller reports the error.
bool leSegundos(const QLineEdit* e, int& s)
{
    QTime h;
    if (!LeHoraDigitada(e->text(), h))
        return false;
    s = SegundosHora(h);
    return true;
}

} // namespace

TfrmPontoConf::TfrmPontoConf(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Configuração de Ponto"));
    gbHorarios = new QGroupBox(QStringLiteral(" Configuração dos horários padrões dos pontos "), this);
    auto* grade = new QGridLayout(gbHorarios);
    static const char* const prefixos[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"};
    static const char* const dias[] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sabado", "Domingo"};
    static const char* const caixas[] = {"ckbSegunda", "ckbTerca", "ckbQuarta", "ckbQuinta", "ckbSexta", "ckbSabado", "ckbDomingo"};
    static const char* const sufixos[] = {"Ent1", "Sai1", "Ent2", "Sai2", "Total"};
    static const char* const rotulos[] = {"Entrada1:", "Saída1:", "Entrada2:", "Saída2:", "Total:"};
    // One validator is shared by every time edit. It accepts only digits and colons, up to 8
    // characters, which is exactly the length of "08:30:00".
    auto* teclas = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:]{0,8}")), this);
    for (int c = 0; c < 5; ++c)
        grade->addWidget(new QLabel(QString::fromUtf8(rotulos[c]), gbHorarios), 0, c + 1);
    for (int l = 0; l < 7; ++l) {
        auto* ck = new QCheckBox(QString::fromUtf8(dias[l]), gbHorarios);
        ck->setObjectName(QLatin1String(caixas[l]));
        ckbDias[size_t(l)] = ck;
        grade->addWidget(ck, l + 1, 0);
        for (int c = 0; c < 5; ++c) {
            auto* e = new QLineEdit(gbHorarios);
            // Object names are built from day prefix and column suffix, for example "eSegEnt1" or
            // "eDomTotal".
            e->setObjectName(QStringLiteral("e%1%2").arg(QLatin1String(prefixos[l]), QLatin1String(sufixos[c])));
            e->setMaxLength(8);
            e->setValidator(teclas);
            e->setMaximumWidth(90);
            eDias[size_t(l)][size_t(c)] = e;
            grade->addWidget(e, l + 1, c + 1);
            // The four time columns recompute the row total on each edit and on Enter. The Total
            // column only marks the shift as edited, so a typed total is kept until a time
            // changes.
            if (c < 4) {
                connect(e, &QLineEdit::textEdited, this, [this, l] {
                    edita();
                    CalculaTotal(l);
                });
                connect(e, &QLineEdit::returnPressed, this, [this, l] { CalculaTotal(l); });
            } else {
                connect(e, &QLineEdit::textEdited, this, [this] { edita(); });
            }
        }
        connect(ck, &QCheckBox::clicked, this, [this, l] {
            edita();
            // Unticking a day clears its five edits, besides disabling them.
            AtualizaDia(l);
        });
    }
    eTolAcima = new QLineEdit(gbHorarios);
    eTolAbaixo = new QLineEdit(gbHorarios);
    for (QLineEdit* e : {eTolAcima, eTolAbaixo}) {
        e->setMaxLength(8);
        e->setValidator(teclas);
        e->setMaximumWidth(90);
        connect(e, &QLineEdit::textEdited, this, [this] { edita(); });
    }
    ckbFeriados = new QCheckBox(QStringLiteral("Ativar feriados"), gbHorarios);
    connect(ckbFeriados, &QCheckBox::clicked, this, [this] { edita(); });
    grade->addWidget(new QLabel(QStringLiteral("Tolerancia Acima:"), gbHorarios), 8, 0);
    grade->addWidget(eTolAcima, 8, 1);
    grade->addWidget(new QLabel(QStringLiteral("Tolerancia Abaixo:"), gbHorarios), 8, 2);
    grade->addWidget(eTolAbaixo, 8, 3);
    grade->addWidget(ckbFeriados, 8, 4, 1, 2);

    eTurno = new QLabel(this);
    btnPrimeiro = new QPushButton(QStringLiteral("|<"), this);
    btnAnterior = new QPushButton(QStringLiteral("<"), this);
    btnProximo = new QPushButton(QStringLiteral(">"), this);
    btnUltimo = new QPushButton(QStringLiteral(">|"), this);
    lbIguais = new QLabel(QStringLiteral("<a href=\"#\">Preencher todos igual ao primeiro....</a>"), this);
    lbFeriados = new QLabel(QStringLiteral("<a href=\"#\">Configurar feriados...</a>"), this);
    auto* nav = new QHBoxLayout;
    nav->addWidget(new QLabel(QStringLiteral("Turno:"), this));
    nav->addWidget(eTurno);
    nav->addSpacing(12);
    for (QPushButton* b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo}) {
        b->setMaximumWidth(40);
        nav->addWidget(b);
    }
    nav->addStretch();
    nav->addWidget(lbIguais);
    nav->addSpacing(12);
    nav->addWidget(lbFeriados);

    bbtnNovo = new QPushButton(QStringLiteral("&Novo"), this);
    bbtnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    bbtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtnApagar = new QPushButton(QStringLiteral("A&pagar"), this);
    bbtnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    bbtnSair = new QPushButton(QStringLiteral("&Sair"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {bbtnNovo, bbtnSalvar, bbtnCancelar, bbtnApagar, bbtnAjuda, bbtnSair})
        botoes->addWidget(b);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(nav);
    tudo->addWidget(gbHorarios);
    tudo->addLayout(botoes);

    connect(btnPrimeiro, &QPushButton::clicked, this, [this] { Mostra(0); });
    // Mostra clamps the index, so "<" on the first shift and ">" on the last stay where they are.
    connect(btnAnterior, &QPushButton::clicked, this, [this] { Mostra(atual_ - 1); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { Mostra(atual_ + 1); });
    connect(btnUltimo, &QPushButton::clicked, this, [this] { Mostra(int(turnos_.size()) - 1); });
    connect(lbIguais, &QLabel::linkActivated, this, [this] { CopiaPrimeiro(); });
    connect(lbFeriados, &QLabel::linkActivated, this, [] { MostraConfFeriados(); });
    connect(bbtnNovo, &QPushButton::clicked, this, [this] { Novo(); });
    connect(bbtnSalvar, &QPushButton::clicked, this, [this] { Salva(); });
    connect(bbtnCancelar, &QPushButton::clicked, this, [this] { Cancela(); });
    connect(bbtnApagar, &QPushButton::clicked, this, [this] { Apaga(); });
    connect(bbtnAjuda, &QPushButton::clicked, this, [] { MostraAjuda(20); });
    connect(bbtnSair, &QPushButton::clicked, this, &QDialog::close);
    // All boxes start unticked, so this disables every day row until a shift is shown.
    for (int l = 0; l < 7; ++l)
        AtualizaDia(l);
}

void TfrmPontoConf::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The change right is read again on every show, and the buttons follow it through habilita.
    podeEditar_ = VerificaPermissao(DireitoConfiguracoes, AcaoAlterar);
    Lista();
}

void TfrmPontoConf::closeEvent(QCloseEvent* e)
{
    // Only saved shifts count; an edit in progress is dropped.
    guard(QString(), [] { CarregaPontoConf(); });
    if (editando_)
        Cancela();
    QDialog::closeEvent(e);
}

void TfrmPontoConf::Lista()
{
    if (!BancoAberto())
        return;
    // Remembers the shown shift's number so the same shift is shown again after the reload; -1
    // when none.
    const qint32 antes = atual_ >= 0 && atual_ < int(turnos_.size()) ? turnos_[size_t(atual_)].TURNO : -1;
    if (!guard(QStringLiteral("Erro ao listar turnos.\r\nErro: "), [this] { turnos_ = LeTurnosPontoConf(); }))
        turnos_.clear();
    int i = turnos_.empty() ? -1 : 0;
    for (int k = 0; k < int(turnos_.size()); ++k)
        if (turnos_[size_t(k)].TURNO == antes)
            i = k;
    // The old index may point past the end of the reloaded list, and Mostra saves through atual_
    // when an edit is pending.
    atual_ = -1;
    Mostra(i);
}

void TfrmPontoConf::Mostra(int Indice)
{
    // A pending edit is saved first. If that fails (bad time or write error), the window stays on
    // the current shift and keeps the edit.
    if (editando_ && !Salva())
        return;
    if (turnos_.empty())
        Indice = -1;
    else
        Indice = std::clamp(Indice, 0, int(turnos_.size()) - 1);
    atual_ = Indice;
    novo_ = false;
    editando_ = false;
    // With no shift to show, the controls are filled from a default TPontoConf.
    const TPontoConf c = Indice >= 0 ? turnos_[size_t(Indice)] : TPontoConf{};
    // Marks the fill below as programmatic, so edita ignores any signal it raises.
    preenchendo_ = true;
    eTurno->setText(Indice >= 0 ? QString::number(c.TURNO) : QString());
    for (int l = 0; l < 7; ++l) {
        const size_t d = size_t(DiaDaLinha[l]);
        ckbDias[size_t(l)]->setChecked(c.Trabalha[d]);
        for (int h = 0; h < 4; ++h)
            eDias[size_t(l)][size_t(h)]->setText(textoSegundos(c.HORA[size_t(h)][d]));
        eDias[size_t(l)][4]->setText(textoSegundos(c.TOTAL[d]));
    }
    eTolAcima->setText(textoSegundos(c.TOLERA_ACIMA));
    eTolAbaixo->setText(textoSegundos(c.TOLERA_ABAIXO));
    ckbFeriados->setChecked(c.FERIADOS);
    preenchendo_ = false;
    habilita();
}

void TfrmPontoConf::habilita()
{
    // The grid is editable only with the right and with a shift shown or a new one in progress.
    // Within it, each row follows its day box.
    gbHorarios->setEnabled(podeEditar_ && (atual_ >= 0 || novo_));
    for (int l = 0; l < 7; ++l)
        for (QLineEdit* e : eDias[size_t(l)])
            e->setEnabled(ckbDias[size_t(l)]->isChecked());
    // Novo and Apagar are locked while an edit is pending; Salvar and Cancelar are available only
    // then.
    bbtnNovo->setEnabled(podeEditar_ && !editando_);
    bbtnApagar->setEnabled(podeEditar_ && !editando_ && atual_ >= 0);
    bbtnSalvar->setEnabled(podeEditar_ && editando_);
    bbtnCancelar->setEnabled(podeEditar_ && editando_);
    lbIguais->setEnabled(podeEditar_);
    lbFeriados->setEnabled(podeEditar_);
    const bool navega = !turnos_.empty();
    for (QPushButton* b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo})
        b->setEnabled(navega);
}

void TfrmPontoConf::edita()
{
    // Fills made by the code and users without the right never start an edit.
    if (preenchendo_ || !podeEditar_)
        return;
    editando_ = true;
    habilita();
}

void TfrmPontoConf::AtualizaDia(int l)
{
    const bool marcado = ckbDias[size_t(l)]->isChecked();
    for (QLineEdit* e : eDias[size_t(l)]) {
        e->setEnabled(marcado);
        if (!marcado)
            e->clear();
    }
}

void TfrmPontoConf::CalculaTotal(int l)
{
    // Only recalculates during an edit, so the totals filled by Mostra are not overwritten.
    if (!editando_)
        return;
    std::array<QTime, 4> h;
    for (int c = 0; c < 4; ++c)
        if (!LeHoraDigitada(eDias[size_t(l)][size_t(c)]->text(), h[size_t(c)]))
            return;   // an unfinished time
    // The total is replaced only when all four times parse.
    eDias[size_t(l)][4]->setText(HoraSegundos(TotalDiaTurno(h[0], h[1], h[2], h[3])).toString(QStringLiteral("HH:mm:ss")));
}

bool TfrmPontoConf::leTela(TPontoConf& c) const
{
    for (int l = 0; l < 7; ++l) {
        const size_t d = size_t(DiaDaLinha[l]);
        c.Trabalha[d] = ckbDias[size_t(l)]->isChecked();
        for (int k = 0; k < 5; ++k) {
            int s = 0;
            // The first invalid edit stops the read, and its text is shown in the error. Fields
            // already copied into c stay there; both callers discard c on false.
            if (!leSegundos(eDias[size_t(l)][size_t(k)], s)) {
                Mensagens().error(QStringLiteral("Horário inválido: ") + eDias[size_t(l)][size_t(k)]->text());
                return false;
            }
            (k < 4 ? c.HORA[size_t(k)][d] : c.TOTAL[d]) = s;
        }
    }
    if (!leSegundos(eTolAcima, c.TOLERA_ACIMA) || !leSegundos(eTolAbaixo, c.TOLERA_ABAIXO)) {
        Mensagens().error(QStringLiteral("Horário inválido."));
        return false;
    }
    c.FERIADOS = ckbFeriados->isChecked();
    return true;
}

void TfrmPontoConf::Novo()
{
    if (!podeEditar_)
        return;
    // Blanks every control for a new shift. All day boxes end unticked, so habilita disables the
    // rows until a day is ticked.
    preenchendo_ = true;
    eTurno->clear();
    for (int l = 0; l < 7; ++l) {
        ckbDias[size_t(l)]->setChecked(false);
        for (QLineEdit* e : eDias[size_t(l)])
            e->clear();
    }
    eTolAcima->clear();
    eTolAbaixo->clear();
    ckbFeriados->setChecked(false);
    preenchendo_ = false;
    novo_ = true;
    editando_ = true;
    habilita();
}

bool TfrmPontoConf::Salva()
{
    // Returns true when nothing is pending, so Mostra's save-before-move goes ahead.
    if (!editando_)
        return true;
    // An existing shift starts from its stored record, so fields the screen does not show are
    // kept; a new one starts from a default record with TURNO 0.
    TPontoConf c = novo_ || atual_ < 0 ? TPontoConf{} : turnos_[size_t(atual_)];
    if (novo_)
        c.TURNO = 0;
    if (!leTela(c))
        return false;
    if (!guard(QStringLiteral("Erro ao salvar turno.\r\nErro: "), [&] { GravaTurnoPontoConf(c); }))
        return false;
    // The flags are cleared before Mostra so it does not try to save again.
    editando_ = false;
    novo_ = false;
    guard(QStringLiteral("Erro ao listar turnos.\r\nErro: "), [this] { turnos_ = LeTurnosPontoConf(); });
    // The saved shift is selected again by its number; if the number is not in the reloaded list,
    // the first shift is shown.
    int i = 0;
    for (int k = 0; k < int(turnos_.size()); ++k)
        if (turnos_[size_t(k)].TURNO == c.TURNO)
            i = k;
    Mostra(i);
    return true;
}

void TfrmPontoConf::Cancela()
{
    // The flags are cleared first, so Mostra does not save and redraws the stored values.
    // Cancelling a new shift when none was shown (atual_ -1) shows the first shift, if there is
    // one.
    editando_ = false;
    novo_ = false;
    Mostra(atual_);
}

void TfrmPontoConf::Apaga()
{
    if (turnos_.empty() || atual_ < 0) {
        Mensagens().error(QStringLiteral("Não existe nenhum registro para ser apagado"));
        // Disables Apagar as well, since there is nothing to delete.
        bbtnApagar->setEnabled(false);
        return;
    }
    const int turno = turnos_[size_t(atual_)].TURNO;
    if (guard(QString(), [&] { ApagaTurnoPontoConf(turno); }))
        Lista();
}

void TfrmPontoConf::CopiaPrimeiro()
{
    if (!podeEditar_)
        return;
    guard(QStringLiteral("Erro copiar campos pontos iguais.\r\nErro: "), [this] {
        TPontoConf c;
        // Reads the whole screen first; an invalid time aborts the copy with its message.
        if (!leTela(c))
            return;
        CopiaSegundaTurno(c);
        editando_ = true;
        preenchendo_ = true;
        // Only the times and totals are rewritten; the day boxes keep their state. The result
        // counts as an unsaved edit.
        for (int l = 0; l < 7; ++l) {
            const size_t d = size_t(DiaDaLinha[l]);
            for (int h = 0; h < 4; ++h)
                eDias[size_t(l)][size_t(h)]->setText(textoSegundos(c.HORA[size_t(h)][d]));
            eDias[size_t(l)][4]->setText(textoSegundos(c.TOTAL[d]));
        }
        preenchendo_ = false;
        habilita();
    });
}

TfrmPontoConf* JanelaPontoConf()
{
    return janelaConf.data();
}

void MostraPontoConf()
{
    guard(QString(), [] {
        if (!VerificaPermissao(DireitoConfiguracoes, AcaoAbrir))
            NegaAcao();
        // Created once and kept, because WA_DeleteOnClose is off. Later calls reuse it, and
        // showEvent reloads the list each time.
        if (!janelaConf) {
            // Opened from the modal time-clock window: a child of it, or it could not be reached.
            QWidget* pai = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : frmVEK.data();
            janelaConf = new TfrmPontoConf(pai);
            janelaConf->setAttribute(Qt::WA_DeleteOnClose, false);
        }
        if (janelaConf->isVisible()) {
            janelaConf->raise();
            janelaConf->activateWindow();
            return;
        }
        // Shown without exec, so the call returns at once.
        janelaConf->show();
    });
}
