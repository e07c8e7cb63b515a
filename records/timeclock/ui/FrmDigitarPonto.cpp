#include "records/timeclock/ui/FrmDigitarPonto.h"
#include "core/app/ui/FrmVEK.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "records/timeclock/FiltroPontos.h"
#include "records/timeclock/Pontos.h"
#include "records/timeclock/RegrasPonto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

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
    return h.isValid() ? h.toString(QStringLiteral("HH:mm:ss")) : QString();
}

} // namespace

TfrmDigitarPonto::TfrmDigitarPonto(const TPonto& Ponto, QWidget* parent)
    : QDialog(parent), gravado_(Ponto), atual_(Ponto), novo_(Ponto.CODIGO == 0)
{
    setWindowTitle(QStringLiteral("Digitar valor do ponto"));
    eData = new QLineEdit(this);
    eData->setMaxLength(10);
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
        grade->addWidget(new QLabel(QString::fromUtf8(rotulos[s]), this), 1 + s / 2, (s % 2) * 2);
        grade->addWidget(e, 1 + s / 2, (s % 2) * 2 + 1);
        connect(e, &QLineEdit::editingFinished, this, [this] { Recalcula(); });
    }
    connect(eData, &QLineEdit::editingFinished, this, [this] {
        if (novo_)
            Recalcula();
    });
    eTotal = somenteLeitura(this);
    eCredito = somenteLeitura(this);
    eDebito = somenteLeitura(this);
    eAtrasado = somenteLeitura(this);
    eAdiantado = somenteLeitura(this);
    const std::pair<const char*, QLineEdit*> resultados[] = {{"Total dia:", eTotal}, {"Crédito:", eCredito},
                                                             {"Débito:", eDebito},   {"Atrasado:", eAtrasado},
                                                             {"Adiantado:", eAdiantado}};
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
    btnSalvar->setAutoDefault(false);
    btnPreencher->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    btnSair->setAutoDefault(false);

    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(new QLabel(QStringLiteral("Digite um valor para o ponto e clique em salvar."), this));
    tudo->addLayout(grade);
    tudo->addLayout(botoes);

    connect(btnSalvar, &QPushButton::clicked, this, [this] { Salva(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Cancela(); });
    connect(btnPreencher, &QPushButton::clicked, this, [this] { Preenche(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    if (novo_) {
        editando_ = true;
        RecalculaDiaPonto(atual_);
    }
    mostra();
}

void TfrmDigitarPonto::mostra()
{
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

bool TfrmDigitarPonto::Recalcula()
{
    TPonto p = atual_;
    if (novo_) {
        const QDate d = LeDataFiltro(eData->text());
        if (!d.isValid()) {
            Mensagens().error(QStringLiteral("Erro ao criar ponto.\r\nErro: Data inválida: ") + eData->text());
            return false;
        }
        p.DATA = d;
        p.DIA_SEMANA = quint8(DiaSemanaPonto(d));
    }
    for (int s = 0; s < NumSlotsPonto; ++s) {
        QTime h;
        if (!LeHoraDigitada(eSlots[size_t(s)]->text(), h)) {
            Mensagens().error((novo_ ? QStringLiteral("Erro ao criar ponto.\r\nErro: ")
                                     : QStringLiteral("Erro ao reeditar ponto.\r\nErro: "))
                              + QStringLiteral("Hora inválida: ") + eSlots[size_t(s)]->text());
            return false;
        }
        p.Slots[size_t(s)] = h;
    }
    RecalculaDiaPonto(p);
    if (!(p == atual_))
        editando_ = true;
    atual_ = p;
    mostra();
    return true;
}

bool TfrmDigitarPonto::Salva()
{
    if (!Recalcula())
        return false;
    if (!guard(QStringLiteral("Erro ao salvar ponto.\r\nErro: "), [this] { GravaPonto(atual_); }))
        return false;
    gravado_ = atual_;
    novo_ = false;
    eData->setReadOnly(true);
    eData->setEnabled(false);
    editando_ = false;
    mostra();
    return true;
}

void TfrmDigitarPonto::Cancela()
{
    atual_ = gravado_;
    if (novo_)
        RecalculaDiaPonto(atual_);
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
        for (int s = 0; s < NumSlotsPonto; ++s) {
            QTime h;
            if (LeHoraDigitada(eSlots[size_t(s)]->text(), h))
                p.Slots[size_t(s)] = h;
        }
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
