/*
 * Edits one day of punches in a dialog that keeps two copies: gravado_, the last stored state, and
 * atual_, the working day that mostra shows. Leaving an edit queues saiDe, which checks that edit
 * and, when every edit parses, recomputes the day through aplica. Recalcula does the same for all
 * edits at once and reports the first wrong one. Salva recomputes, stores with GravaPonto and
 * makes atual_ the new gravado_, while Cancela goes back to gravado_. recusado_ keeps a refused
 * edit from being refused again, and fechada_ stops checks still queued after the dialog ends.
 */
#include "records/timeclock/ui/FrmDigitarPonto.h"
#include "core/app/ui/FrmVEK.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "records/timeclock/FiltroPontos.h"
#include "records/timeclock/Pontos.h"
#include "records/timeclock/RegrasPonto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

// Tries "H:m:s" and then "H:m" on the trimmed text. "8:05" gives 08:05:00, "08:05:30" keeps its
// seconds, and "25:00" fails both formats and leaves Hora as it was.
bool LeHoraDigitada(const QString& Texto, QTime& Hora)
{
    const QString t = Texto.trimmed();
    if (t.isEmpty()) {
        Hora = QTime();
        return true;
    }
    for (const char* formato : {"H:m:s", "H:m"}) {
        const QTime h = QTime::fromString(t, QLatin1String(formato));
        if (h.isValid()) {
            Hora = h;
            return true;
        }
    }
    return false;
}

namespace {

QLineEdit* somenteLeitura(QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setReadOnly(true);
    e->setEnabled(false);
    return e;
}

QString textoHora(const QTime& h)
{
    // An empty slot shows as empty text, not as 00:00:00.
    return h.isValid() ? h.toString(QStringLiteral("HH:mm:ss")) : QString();
}

} // namespace

TfrmDigitarPonto::TfrmDigitarPonto(const TPonto& Ponto, QWidget* parent)
    : QDialog(parent), gravado_(Ponto), atual_(Ponto), novo_(Ponto.CODIGO == 0)
{
    setWindowTitle(QStringLiteral("Digitar valor do ponto"));
    eData = new QLineEdit(this);
    eData->setMaxLength(10);
    // Only a new row's date can be typed; a stored row keeps its date.
    eData->setReadOnly(!novo_);
    eData->setEnabled(novo_);
    // Digits, ':', Backspace and Enter only.
    auto* teclas = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:]{0,8}")), this);
    static const char* const rotulos[] = {"Entrada1:", "Saída1:", "Entrada2:", "Saída2:", "Extra1:", "Extra2:"};
    static const char* const nomes[] = {"eEnt1", "eSai1", "eEnt2", "eSai2", "eExtra1", "eExtra2"};
    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Data:"), this), 0, 0);
    grade->addWidget(eData, 0, 1);
    for (int s = 0; s < NumSlotsPonto; ++s) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nomes[s]));
        e->setMaxLength(8);
        e->setValidator(teclas);
        eSlots[size_t(s)] = e;
        // Slots are placed two per row starting at grid row 1. Slot 3 (Saída2) goes on row 2, with
        // its label in column 2 and its edit in column 3.
        grade->addWidget(new QLabel(QString::fromUtf8(rotulos[s]), this), 1 + s / 2, (s % 2) * 2);
        grade->addWidget(e, 1 + s / 2, (s % 2) * 2 + 1);
        connect(e, &QLineEdit::editingFinished, this, [this, e] { saiDe(e); });
    }
    connect(eData, &QLineEdit::editingFinished, this, [this] {
        if (novo_)
            saiDe(eData);
    });
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{eData, eSlots[0], eSlots[1], eSlots[2], eSlots[3], eSlots[4],
                                                          eSlots[5]})
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            if (recusado_ == e)
                recusado_ = nullptr;
        });
    eTotal = somenteLeitura(this);
    eCredito = somenteLeitura(this);
    eDebito = somenteLeitura(this);
    eAtrasado = somenteLeitura(this);
    eAdiantado = somenteLeitura(this);
    const std::pair<const char*, QLineEdit*> resultados[] = {{"Total dia:", eTotal}, {"Crédito:", eCredito},
                                                             {"Débito:", eDebito},   {"Atrasado:", eAtrasado},
                                                             {"Adiantado:", eAdiantado}};
    // The result fields start on row 4, below the three slot rows.
    int linha = 4;
    for (const auto& [rotulo, e] : resultados) {
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0);
        grade->addWidget(e, linha, 1);
        ++linha;
    }

    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnSair = new QPushButton(QStringLiteral("&Fechar"), this);
    btnPreencher = new QPushButton(QStringLiteral("&Preencher"), this);
    btnPreencher->setToolTip(QStringLiteral("Preenche o ponto com o horário padrão."));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btnPreencher, btnSalvar, btnCancelar, btnSair})
        botoes->addWidget(b);

    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(new QLabel(QStringLiteral("Digite um valor para o ponto e clique em salvar."), this));
    tudo->addLayout(grade);
    tudo->addLayout(botoes);

    connect(btnSalvar, &QPushButton::clicked, this, [this] { Salva(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Cancela(); });
    connect(btnPreencher, &QPushButton::clicked, this, [this] { Preenche(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this] { fechada_ = true; });
    // A new row opens in edit mode and already computed, so Salvar is enabled and the totals are
    // filled in.
    if (novo_) {
        editando_ = true;
        RecalculaDiaPonto(atual_);
    }
    mostra();
}

void TfrmDigitarPonto::mostra()
{
    // Every edit is rewritten from atual_, so typed text is replaced by its normal form: "8:5"
    // shows as 08:05:00.
    recusado_ = nullptr;
    eData->setText(atual_.DATA.toString(QStringLiteral("dd/MM/yyyy")));
    for (int s = 0; s < NumSlotsPonto; ++s)
        eSlots[size_t(s)]->setText(textoHora(atual_.Slots[size_t(s)]));
    eTotal->setText(HoraSegundos(atual_.TOTAL_DIA).toString(QStringLiteral("HH:mm:ss")));
    eCredito->setText(HoraSegundos(atual_.CREDITO).toString(QStringLiteral("HH:mm:ss")));
    eDebito->setText(HoraSegundos(atual_.DEBITO).toString(QStringLiteral("HH:mm:ss")));
    eAtrasado->setText(atual_.ATRASADO ? QStringLiteral("Sim") : QStringLiteral("Não"));
    eAdiantado->setText(atual_.ADIANTADO ? QStringLiteral("Sim") : QStringLiteral("Não"));
    habilita();
}

void TfrmDigitarPonto::habilita()
{
    btnSalvar->setEnabled(editando_);
    btnCancelar->setEnabled(editando_);
}

QString TfrmDigitarPonto::confere(const QLineEdit* Campo) const
{
    const QString prefixo = novo_ ? QStringLiteral("Erro ao criar ponto.\r\nErro: ")
                                  : QStringLiteral("Erro ao reeditar ponto.\r\nErro: ");
    if (Campo == eData) {
        // For a stored row the date edit is not checked; it is read-only and holds the stored
        // date.
        if (novo_ && !LeDataFiltro(eData->text()).isValid())
            return prefixo + QStringLiteral("Data inválida: ") + eData->text();
        return {};
    }
    QTime h;
    if (!LeHoraDigitada(Campo->text(), h))
        return prefixo + QStringLiteral("Hora inválida: ") + Campo->text();
    return {};
}

QLineEdit* TfrmDigitarPonto::le(TPonto& Ponto, QString& Erro) const
{
    // Starting from atual_ carries over the fields no edit shows, such as user, shift and code.
    Ponto = atual_;
    if (novo_) {
        if (Erro = confere(eData); !Erro.isEmpty())
            return eData;
        Ponto.DATA = LeDataFiltro(eData->text());
        Ponto.DIA_SEMANA = quint8(DiaSemanaPonto(Ponto.DATA));
    }
    for (int s = 0; s < NumSlotsPonto; ++s) {
        QLineEdit* e = eSlots[size_t(s)];
        if (Erro = confere(e); !Erro.isEmpty())
            return e;
        // This cannot fail here, because confere has just parsed the same text.
        LeHoraDigitada(e->text(), Ponto.Slots[size_t(s)]);
    }
    return nullptr;
}

void TfrmDigitarPonto::aplica(const TPonto& Ponto)
{
    TPonto p = Ponto;
    RecalculaDiaPonto(p);
    // Editing is switched on only when the recomputed day differs, so leaving an edit unchanged
    // keeps Salvar as it was.
    if (!(p == atual_))
        editando_ = true;
    atual_ = p;
    mostra();
}

void TfrmDigitarPonto::recusa(QLineEdit* Campo, const QString& Erro)
{
    // This is set before the message appears, so a leave that happens while the message is shown
    // is not refused a second time.
    recusado_ = Campo;
    Mensagens().error(Erro);
    // What was typed stays, to be mended where it is.
    Campo->setFocus();
    Campo->selectAll();
}

void TfrmDigitarPonto::saiDe(QLineEdit* Campo)
{
    QTimer::singleShot(0, this, [this, Campo] {
        // The dialog may have ended before this queued call runs.
        if (fechada_ || recusado_ == Campo)
            return;
        if (const QString erro = confere(Campo); !erro.isEmpty()) {
            recusa(Campo, erro);
            return;
        }
        // The others are told when they are left, or at "Salvar".
        TPonto p;
        QString erro;
        if (!le(p, erro))
            aplica(p);
    });
}

bool TfrmDigitarPonto::Recalcula()
{
    TPonto p;
    QString erro;
    // Unlike saiDe, a wrong edit here is always shown, even one that was refused before.
    if (QLineEdit* errado = le(p, erro)) {
        recusa(errado, erro);
        return false;
    }
    aplica(p);
    return true;
}

bool TfrmDigitarPonto::Salva()
{
    if (!Recalcula())
        return false;
    // If the write fails, atual_ stays unsaved and editing stays on.
    if (!guard(QStringLiteral("Erro ao salvar ponto.\r\nErro: "), [this] { GravaPonto(atual_); }))
        return false;
    gravado_ = atual_;
    novo_ = false;
    // Once stored, the row is no longer new, so its date is locked just as for a row opened from
    // the table.
    eData->setReadOnly(true);
    eData->setEnabled(false);
    editando_ = false;
    mostra();
    return true;
}

void TfrmDigitarPonto::Cancela()
{
    atual_ = gravado_;
    // For a new row, gravado_ is the day as passed in and was never recomputed, so it is computed
    // again as the constructor did.
    if (novo_)
        RecalculaDiaPonto(atual_);
    // A new row stays in edit mode after cancel, so it can still be saved.
    editando_ = novo_;
    mostra();
}

void TfrmDigitarPonto::Preenche()
{
    guard(QStringLiteral("Erro não foi possivel localizar relação usuário/ponto.\r\nErro: "), [this] {
        TPonto p = atual_;
        const QDate d = LeDataFiltro(eData->text());
        if (d.isValid()) {
            p.DATA = d;
            if (novo_)
                p.DIA_SEMANA = quint8(DiaSemanaPonto(d));
        }
        // Unlike le, an edit that does not parse is skipped and keeps atual_'s value instead of
        // stopping the fill.
        for (int s = 0; s < NumSlotsPonto; ++s) {
            QTime h;
            if (LeHoraDigitada(eSlots[size_t(s)]->text(), h))
                p.Slots[size_t(s)] = h;
        }
        // When PreenchePontoPadrao declines, atual_ is left untouched.
        if (!PreenchePontoPadrao(p)) {
            Mensagens().inform(QStringLiteral("Não é necessário preecher o ponto nesta data.Dia de folga ou Feriado"));
            return;
        }
        atual_ = p;
        editando_ = true;
        mostra();
    });
}

namespace {

void abreEditor(const TPonto& p)
{
    TfrmDigitarPonto janela(p, frmVEK.data());
    janela.exec();
}

} // namespace

void MostraDigitarPonto(qint32 Codigo)
{
    guard(QString(), [&] {
        if (!VerificaPermissao(DireitoConfiguracoes, AcaoAlterar))
            NegaAcao();
        // When no row has that code, no editor opens.
        const std::optional<TPonto> p = LePontoCodigo(Codigo);
        if (p)
            abreEditor(*p);
    });
}

void MostraCriarPonto(qint32 Usuario, int Turno)
{
    guard(QStringLiteral("Erro ao prepara para criar ponto.\r\nErro: "), [&] {
        if (!VerificaPermissao(DireitoConfiguracoes, AcaoAlterar))
            NegaAcao();
        TPonto p;
        p.COD_USUARIO = Usuario;
        p.TURNO = Turno;
        p.DATA = Clock::today();
        p.DIA_SEMANA = quint8(DiaSemanaPonto(p.DATA));
        abreEditor(p);
    });
}
