/*
 * A tabbed dialog for the billing settings: activation, the carrier and the local number, tariff
 * adjustments, the sub-system codes and the holidays grid. Showing the dialog enables the tabs
 * according to right 1 action 1 and reloads the stored row through Carrega. OK reads the controls,
 * asks RecusaAtivacao whether activation is allowed, then saves the row and restarts billing.
 * Closing goes through reject, which may refuse to close. A hide caused by the application then
 * confirms any holiday edit and runs Encerra. ImportarClick sets importou_, and Encerra later
 * restarts the engine from the saved settings when it finds that flag.
 */
#include "billing/ui/FrmConfTarifacao.h"
#include "billing/Tarifacao.h"
#include "billing/Tarifador.h"
#include "billing/ui/CamposEdicao.h"
#include "billing/ui/GradeFeriados.h"
#include "core/db/BancoDados.h"
#include "core/db/ValidaCampo.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "platform/ErrorGuard.h"

#include <QCheckBox>
#include <QHideEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// A guarded pointer, cleared if the dialog is destroyed, so MostraConfTarifacao would then create
// a new one.
QPointer<TfrmConfTarifacao> frmConfTarifacao;

namespace {

// Shown only when the user ticks activation, because it is connected to clicked and not to the
// setChecked calls made in Mostra.
const QString AvisoAproximacao = QStringLiteral(
    "A tarifação do software VEK é baseada em aproximação e utiliza os planos básicos de tarifas das \r"
    "operadoras mais populares no Brasil, cujos valores e prefixos são atualizados em média a cada 120 dias.\r"
    "Devido a estes fatores os valores calculados pelo VEK podem diferir dos valores reais cobrados. Para tarifações \r"
    "reais a NORLIT recomenda softwares especiais para Tarifação existentes no mercado.");

// A length-limited edit with a regex validator. The validator judges the whole text, so with
// "[0-9]*" any non-digit that is typed is refused.
QLineEdit* campoFiltrado(QWidget* pai, int tamanho, const char* padrao)
{
    QLineEdit* e = CampoTexto(pai, tamanho);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(padrao)), e));
    LimitaDigitacao(e, tamanho);
    return e;
}

// A word-wrapped explanatory label.
QLabel* nota(QWidget* pai, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setWordWrap(true);
    return l;
}

} // namespace

TfrmConfTarifacao::TfrmConfTarifacao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfTarifacao"));
    setWindowTitle(QStringLiteral("Configura Tarifação"));
    auto* raiz = new QVBoxLayout(this);
    pcConf = new QTabWidget(this);
    raiz->addWidget(pcConf);

    auto* tsGerais = new QWidget;
    auto* lGerais = new QVBoxLayout(tsGerais);
    ckbAtivar = new QCheckBox(QStringLiteral("Ativar Tarifação"), tsGerais);
    cbOperadora = new QComboBox(tsGerais);
    auto* fOpe = new QFormLayout;
    fOpe->addRow(QStringLiteral("Operadora Local:"), cbOperadora);
    auto* gLocal = new QGroupBox(QStringLiteral(" Número Local "), tsGerais);
    gLocal->setToolTip(QStringLiteral("Configure o DDD e o número de uma das linhas instaladas."));
    auto* fLocal = new QFormLayout(gLocal);
    // Two digits for the area code and up to nine for the number. Typing in either field looks up
    // the city and state again.
    eDDD = campoFiltrado(gLocal, 2, "[0-9]*");
    eNumero = campoFiltrado(gLocal, 9, "[0-9]*");
    eCidade = CampoTexto(gLocal, 40);
    eEstado = CampoTexto(gLocal, 2);
    // The register fills them: read-only, and drawn so.
    for (QLineEdit* e : {eCidade, eEstado}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setToolTip(QStringLiteral("Preenchido pelo cadastro de localidades a partir do DDD e do número."));
        QPalette p = e->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        e->setPalette(p);
    }
    fLocal->addRow(QStringLiteral("DDD:"), eDDD);
    fLocal->addRow(QStringLiteral("Número:"), eNumero);
    fLocal->addRow(QStringLiteral("Cidade:"), eCidade);
    fLocal->addRow(QStringLiteral("Estado:"), eEstado);
    ckbOpeAuto = new QCheckBox(QStringLiteral("Operadora automática para chamadas DDD/DDI."), tsGerais);
    lGerais->addWidget(ckbAtivar);
    lGerais->addLayout(fOpe);
    lGerais->addWidget(gLocal);
    lGerais->addWidget(ckbOpeAuto);
    lGerais->addStretch();
    pcConf->addTab(tsGerais, QStringLiteral("Gerais"));

    auto* tsTarifacao = new QWidget;
    auto* fTar = new QFormLayout(tsTarifacao);
    // Digits, comma, point and minus may be typed, but LeValor refuses a negative or malformed
    // amount when OK is pressed.
    eCusto = campoFiltrado(tsTarifacao, 12, "[0-9,.\\-]*");
    udLucro = new QSpinBox(tsTarifacao);
    udLucro->setRange(0, 500);
    udLucro->setSingleStep(5);
    // Only digits and colons may be typed. The shape is checked when the field is left and again
    // by LeHora on OK.
    eRetardo = campoFiltrado(tsTarifacao, 8, "[0-9:]*");
    udImpostos = new QDoubleSpinBox(tsTarifacao);
    udImpostos->setRange(0, 100);
    udImpostos->setDecimals(2);
    udImpostos->setSingleStep(1);
    udImpostos->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    btnImportar = new QPushButton(QStringLiteral("Importar Base Anatel"), tsTarifacao);
    fTar->addRow(QStringLiteral("Tarifar valor adicional por cada chamada."), eCusto);
    fTar->addRow(QStringLiteral("Tarifar porcentagem sobre o valor(lucro)."), udLucro);
    fTar->addRow(QStringLiteral("Utilizar tempo de retardo na tarifação."), eRetardo);
    fTar->addRow(QStringLiteral("Aliquota de impostos praticada no estado."), udImpostos);
    fTar->addRow(btnImportar);
    pcConf->addTab(tsTarifacao, QStringLiteral("Tarifação"));

    auto* tsSub = new QWidget;
    auto* lSub = new QVBoxLayout(tsSub);
    ckbSubSistema = new QCheckBox(QStringLiteral("Ativar operação em sub-sistema."), tsSub);
    eExternaSub = campoFiltrado(tsSub, 100, "[0-9;]*");
    eOperadoraSub = campoFiltrado(tsSub, 10, "[0-9;]*");
    lSub->addWidget(ckbSubSistema);
    lSub->addWidget(new QLabel(QStringLiteral("Códigos para acesso a linha externa do sistema."), tsSub));
    lSub->addWidget(nota(tsSub, QStringLiteral("(Para centrais NORLIT interligadas a outros equipamentos)")));
    lSub->addWidget(eExternaSub);
    lSub->addWidget(nota(tsSub, QStringLiteral("(Para mais de um valor use \";\". Ex: 0;81;82)")));
    lSub->addWidget(new QLabel(QStringLiteral("Operadora simulada do sub-sistema."), tsSub));
    lSub->addWidget(eOperadoraSub);
    lSub->addWidget(nota(tsSub, QStringLiteral("(Para sistemas onde não há discagem de operadoras)")));
    lSub->addStretch();
    pcConf->addTab(tsSub, QStringLiteral("Sub-Sistema"));

    auto* tsFeriados = new QWidget;
    auto* lFer = new QVBoxLayout(tsFeriados);
    lFer->addWidget(new QLabel(QStringLiteral("Lista de feriados cadastrados."), tsFeriados));
    dbgFeriados = new TGradeFeriados(tsFeriados);
    lFer->addWidget(dbgFeriados);
    auto* bFer = new QHBoxLayout;
    btnNovoFeriado = new QPushButton(QStringLiteral("&Novo"), tsFeriados);
    btnApagarFeriado = new QPushButton(QStringLiteral("A&pagar"), tsFeriados);
    bFer->addWidget(btnNovoFeriado);
    bFer->addWidget(btnApagarFeriado);
    bFer->addStretch();
    lFer->addLayout(bFer);
    pcConf->addTab(tsFeriados, QStringLiteral("Feriados"));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    for (QPushButton* b : {btnOK, btnFechar, btnCancelar})
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    resize(520, 420);

    // textEdited fires only for the user's own typing. The setText calls in Mostra therefore never
    // start a lookup.
    connect(eDDD, &QLineEdit::textEdited, this, [this] { AtualizaLocalDigitado(); });
    connect(eNumero, &QLineEdit::textEdited, this, [this] { AtualizaLocalDigitado(); });
    // clicked carries the new state, so the warning appears only on ticking, not on clearing.
    connect(ckbAtivar, &QCheckBox::clicked, this, [](bool marcado) {
        if (marcado)
            Mensagens().inform(AvisoAproximacao);
    });
    // Typing sets the modified flag, and clearing it here means each edit is checked once. When
    // the check passes, its possibly rewritten text replaces what was typed. Otherwise the typed
    // text is left as it is.
    connect(eRetardo, &QLineEdit::editingFinished, this, [this] {
        if (!eRetardo->isModified())
            return;
        eRetardo->setModified(false);
        QString v = eRetardo->text().trimmed();
        if (ValidaCampoMsg(QStringLiteral("Retardo"), v, 2, 0, true))
            eRetardo->setText(v);
    });
    connect(btnNovoFeriado, &QPushButton::clicked, dbgFeriados, &TGradeFeriados::Novo);
    connect(btnApagarFeriado, &QPushButton::clicked, dbgFeriados, &TGradeFeriados::Apaga);
    connect(btnImportar, &QPushButton::clicked, this, [this] { ImportarClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { OKClick(); });
    // On a dialog, close() goes through reject(), so Fechar is held by the same refusal as the
    // window's close button.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    connect(btnCancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
}

void TfrmConfTarifacao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Without right 1 action 1 every tab is disabled and the settings can only be viewed. The
    // bottom buttons stay enabled.
    const bool pode = VerificaPermissao(1, 1);
    for (int i = 0; i < pcConf->count(); ++i)
        pcConf->widget(i)->setEnabled(pode);
    // Runs on every show, so anything left unsaved from an earlier showing is replaced by the
    // stored row.
    Carrega();
}

void TfrmConfTarifacao::hideEvent(QHideEvent* e)
{
    // Hides that come from the window system, such as minimising, are not treated as leaving the
    // dialog. Only hides the application causes confirm the holidays and run Encerra.
    if (!e->spontaneous()) {
        dbgFeriados->ConfirmaEdicao();
        Encerra();
    }
    QDialog::hideEvent(e);
}

void TfrmConfTarifacao::Encerra()
{
    guard(QStringLiteral("Erro ao salvar configuração.\r\nErro: "), [this] {
        // An imported register left the engine on its defaults: back to the saved settings.
        if (importou_) {
            importou_ = false;
            IniciaTarifacao();
        }
        // The engine follows the tick, as far as it may be on. Refused
        // (nothing was saved): it stays as the saved settings left it.
        if (!RecusaDoMarcado().isEmpty())
            return;
        // The engine is switched only when its state differs from the tick. With no engine loaded,
        // nothing happens.
        if (Tarifador && Tarifador->Ativo != ckbAtivar->isChecked())
            Tarifador->AtivaTarifador(ckbAtivar->isChecked());
    });
}

QString TfrmConfTarifacao::RecusaDoMarcado()
{
    TConfiguracaoTarifacao c = AtivacaoDosControles();
    return RecusaAtivacao(c, PastaRegistro());
}

TConfiguracaoTarifacao TfrmConfTarifacao::AtivacaoDosControles() const
{
    TConfiguracaoTarifacao c;
    c.ATIVADA = ckbAtivar->isChecked();
    // With no current index the carrier is -1, the same value the blank first item carries, so "no
    // carrier" reads the same either way.
    c.OPERADORA = cbOperadora->currentIndex() >= 0 ? cbOperadora->currentData().toInt() : -1;
    c.DDD = eDDD->text().trimmed();
    c.NUMERO = eNumero->text().trimmed();
    c.CIDADE = eCidade->text().trimmed();
    return c;
}

void TfrmConfTarifacao::reject()
{
    // Only a user who may change the tick can be held to it.
    QString recusa;
    if (ckbAtivar->isEnabled())
        guard(QStringLiteral("Erro ao salvar configuração.\r\nErro: "), [&] { recusa = RecusaDoMarcado(); });
    if (!recusa.isEmpty()) {
        Mensagens().inform(recusa);
        return;
    }
    QDialog::reject();
}

void TfrmConfTarifacao::Carrega()
{
    guard(QStringLiteral("Erro ao abrir configuração da tarifação.\r\nErro: "), [this] {
        // Cleared first, so with the database closed the carrier list is empty and a default row
        // is shown.
        cbOperadora->clear();
        dbgFeriados->Lista();
        if (!BancoAberto()) {
            Mostra({});
            return;
        }
        AtualizaOperadoras();
        Mostra(LeConfTarifacao());
    });
}

void TfrmConfTarifacao::AtualizaOperadoras()
{
    if (!BancoAberto())
        return;
    // The choice is kept by its code across the refill. The blocker stops clear and addItem from
    // emitting change signals.
    const QVariant escolhida = cbOperadora->currentData();
    const QSignalBlocker bloqueio(cbOperadora);
    cbOperadora->clear();
    // A blank item with -1 comes first, so a carrier that has disappeared falls back to it.
    cbOperadora->addItem(QString(), -1);
    TXQuery q(QStringLiteral("SELECT CODIGO, NOME FROM OPERADORAS ORDER BY NOME"));
    for (q.open(); !q.eof(); q.next())
        cbOperadora->addItem(q.field(QStringLiteral("NOME")).asString().trimmed(),
                             q.field(QStringLiteral("CODIGO")).asInteger());
    // findData returns -1 when the code is gone, and qMax then picks index 0, the blank item.
    cbOperadora->setCurrentIndex(qMax(0, cbOperadora->findData(escolhida)));
}

void TfrmConfTarifacao::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Back from the tariff editor: carriers added there are offered at once.
    if (e->type() == QEvent::ActivationChange && isVisible())
        guard(QStringLiteral("Erro ao abrir configuração da tarifação.\r\nErro: "), [this] { AtualizaOperadoras(); });
}

void TfrmConfTarifacao::Mostra(const TConfiguracaoTarifacao& c)
{
    preenchendo_ = true;
    ckbAtivar->setChecked(c.ATIVADA);
    // A stored carrier that is no longer listed shows as the blank item.
    cbOperadora->setCurrentIndex(qMax(0, cbOperadora->findData(c.OPERADORA)));
    eDDD->setText(c.DDD);
    eNumero->setText(c.NUMERO);
    eCidade->setText(c.CIDADE);
    eEstado->setText(c.ESTADO);
    ckbOpeAuto->setChecked(c.OPEAUTO);
    eCusto->setText(TextoValor(c.CUSTO_CHAMADA));
    udLucro->setValue(c.LUCRO_CHAMADA);
    // A delay of zero shows as an empty field.
    eRetardo->setText(TextoHora(c.RETARDO));
    udImpostos->setValue(c.IMPOSTOS);
    ckbSubSistema->setChecked(c.SUB_SISTEMA);
    eExternaSub->setText(c.EXTERNA_SUB);
    eOperadoraSub->setText(c.OPERADORA_SUB);
    preenchendo_ = false;
}

TConfiguracaoTarifacao TfrmConfTarifacao::DosControles() const
{
    TConfiguracaoTarifacao c = AtivacaoDosControles();
    c.ESTADO = eEstado->text().trimmed();
    c.OPEAUTO = ckbOpeAuto->isChecked();
    // LeValor and LeHora throw on bad text. OKClick's guard then stops before anything is saved.
    c.CUSTO_CHAMADA = LeValor(QStringLiteral("Custo"), eCusto->text());
    c.LUCRO_CHAMADA = udLucro->value();
    c.RETARDO = LeHora(QStringLiteral("Retardo"), eRetardo->text());
    c.IMPOSTOS = udImpostos->value();
    c.SUB_SISTEMA = ckbSubSistema->isChecked();
    c.EXTERNA_SUB = eExternaSub->text().trimmed();
    c.OPERADORA_SUB = eOperadoraSub->text().trimmed();
    VerificaCusto(c);
    return c;
}

void TfrmConfTarifacao::AtualizaLocalDigitado()
{
    TConfiguracaoTarifacao c;
    c.DDD = eDDD->text().trimmed();
    c.NUMERO = eNumero->text().trimmed();
    // Only the area code and the number are filled in, and whatever AtualizaLocal leaves in CIDADE
    // and ESTADO replaces the shown text, including an empty one.
    AtualizaLocal(c);
    eCidade->setText(c.CIDADE);
    eEstado->setText(c.ESTADO);
}

void TfrmConfTarifacao::OKClick()
{
    // fecha stays false when the guard reports an error, so the window stays open for correction.
    bool fecha = false;
    guard(QStringLiteral("Erro ao salvar configuração.\r\nErro: "), [this, &fecha] {
        // The register may have come into the folder after the number was typed.
        if (eCidade->text().trimmed().isEmpty())
            AtualizaLocalDigitado();
        TConfiguracaoTarifacao c = DosControles();
        // Refused: the tick is cleared and the reason told; nothing is saved,
        // and the window closes with billing off.
        const QString recusa = RecusaAtivacao(c, PastaRegistro());
        if (!recusa.isEmpty()) {
            ckbAtivar->setChecked(false);
            Mensagens().inform(recusa);
            fecha = true;
            // The throw skips the save and the restart. fecha was set first, so the window still
            // closes.
            throw VekError(QStringLiteral("Operação Cancelada"));
        }
        GravaConfTarifacao(c);
        // The engine has just been restarted from the saved row, so Encerra has nothing to undo.
        importou_ = false;
        IniciaTarifacao();
        fecha = true;
    });
    if (fecha)
        close();
}

void TfrmConfTarifacao::CancelarClick()
{
    guard(QStringLiteral("Erro ao abrir configuração da tarifação.\r\nErro: "), [this] {
        // Only the settings row is reloaded. The carrier list and the holidays are left as they
        // are.
        if (BancoAberto())
            Mostra(LeConfTarifacao());
    });
}

QString TfrmConfTarifacao::PastaRegistro()
{
    // With no Vek the folder is empty.
    return Vek ? Vek->BaseDados : QString();
}

void TfrmConfTarifacao::ImportarClick()
{
    guard(QStringLiteral("Erro ao importar base Anatel.\r\nErro: "), [this] {
        ImportaCnl(Vek ? Vek->BaseDados : QString());
        // The flag is set only when ImportaCnl returns without throwing.
        importou_ = true;
    });
}

void MostraConfTarifacao()
{
    guard(QString(), [] {
        if (!VerificaPermissao(1, 0))
            NegaAcao();
        // Created on first use with no parent and kept between showings. If it is destroyed, the
        // QPointer empties and the next call creates it again.
        if (!frmConfTarifacao)
            frmConfTarifacao = new TfrmConfTarifacao;
        frmConfTarifacao->exec();
    });
}
