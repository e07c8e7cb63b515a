/*
 * Builds and drives a non-modal dialog that shows the connected PBX's record and lets the user
 * edit the description and the client and seller data. The record covers model, counts, versions,
 * memory use, dates, accessory boards, the 32 link states and an event log. The dialog holds a
 * reference to the live TRPabx. Atualiza copies the record into the widgets with preenchendo_ set,
 * so the edit signals it fires mark no change. SalvaAlteracoes copies the editable boxes back and
 * flags the Vek state as changed. Closing by button, window close or done passes through
 * podeFechar. One window is kept behind a guarded static pointer, and the free functions reach it
 * only while it exists.
 */
#include "programming/ui/FrmInformacoes.h"

#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "pbx/DataHora.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Numeracao.h"
#include "programming/ui/FrmDepurar.h"
#include "programming/ui/FrmEdicaoTabela.h"
#include "programming/ui/FrmGravaISD.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFormLayout>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Holds the single dialog. QPointer turns null when the dialog is destroyed, so every caller tests
// it before use. The function-local static is created on the first call.
QPointer<TfrmInformacoes>& janelaInformacoes()
{
    static QPointer<TfrmInformacoes> janela;
    return janela;
}

// Makes a line edit for a page. Digitos restricts typing to decimal digits with a validator owned
// by the edit, and an empty box is still accepted. Maximo goes to LimitaDigitacao, and Leitura
// makes the box read-only.
QLineEdit* Caixa(QWidget* Pai, int Maximo, bool Digitos, bool Leitura = false)
{
    auto* e = new QLineEdit(Pai);
    if (Digitos)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    LimitaDigitacao(e, Maximo);
    e->setReadOnly(Leitura);
    return e;
}

// Formats a day count as dd/MM/yyyy through DataHora::Data. A zero or negative count, or one
// giving an invalid date, yields an empty string, so a record without that date shows a blank box.
QString Data(double Dias)
{
    const QDate d = DataHora::Data(Dias);
    return Dias > 0 && d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Turns a thrown VekError into a plain refusal. The window can then grey boxes or refuse a gesture
// without an error dialog from the check itself.
bool DireitoSemErro(quint8 Direito, quint8 Acao)
{
    try {
        return VerificaPermissao(Direito, Acao);
    } catch (const VekError&) {
        return false;
    }
}

}

// Builds the Geral, client and seller tabs and the OK/Cancelar/Sair row but fills no values.
// Atualiza must run before the window is useful.
TfrmInformacoes::TfrmInformacoes(TRPabx& Pabx, QWidget* parent) : QDialog(parent), pabx_(Pabx)
{
    setWindowTitle(QStringLiteral("Informações do Pabx"));
    pgcInformacoes = new QTabWidget(this);
    auto* geral = new QWidget;
    eTipoCentral = Caixa(geral, 40, false, true);
    eTroncos = Caixa(geral, 4, false, true);
    eRamais = Caixa(geral, 4, false, true);
    eDescricaoPabx = Caixa(geral, 39, false);
    eDescricaoPabx->setObjectName(QStringLiteral("eDescricaoPabx"));
    eVersaoSoftware = Caixa(geral, 12, false, true);
    eVersaoSoftware->setObjectName(QStringLiteral("eVersaoSoftware"));
    eVersaoBuild = Caixa(geral, 10, false, true);
    eVersaoProgramacoes = Caixa(geral, 10, false, true);
    eVersaoProgramacoes->setObjectName(QStringLiteral("eVersaoProgramacoes"));
    lbInterligacao = new QLabel(geral);
    // Every bar runs from 0 to 100, and Atualiza clamps the record's bytes to that range.
    auto barra = [geral] {
        auto* b = new QProgressBar(geral);
        b->setRange(0, 100);
        return b;
    };
    pgbE2prom = barra();
    pgbProgEsp = barra();
    pgbMemCompartilhada = barra();
    eDataProduto = Caixa(geral, 10, false, true);
    eDataAlteracao = Caixa(geral, 10, false, true);
    // The filter serves eventFilter. Only the two version boxes react to the Shift+right-click
    // gesture; events on the other boxes pass through unchanged.
    for (QLineEdit* e : {eTipoCentral, eTroncos, eRamais, eVersaoSoftware, eVersaoBuild, eVersaoProgramacoes})
        e->installEventFilter(this);

    auto* gpbGeral = new QGroupBox(QStringLiteral(" Central "), geral);
    gpbGeral->setObjectName(QStringLiteral("gpbGeral"));
    {
        auto* g = new QGridLayout(gpbGeral);
        // Puts the label in column C and the widget in C+1. For example, linha(1, 2, ...) fills
        // columns 2 and 3 of row 1.
        auto linha = [&](int L, int C, const QString& Legenda, QWidget* W) {
            g->addWidget(new QLabel(Legenda, gpbGeral), L, C);
            g->addWidget(W, L, C + 1);
        };
        linha(0, 0, QStringLiteral("Modelo PABX:"), eTipoCentral);
        auto* tr = new QHBoxLayout;
        tr->addWidget(eTroncos);
        tr->addWidget(new QLabel(QStringLiteral("x"), gpbGeral));
        tr->addWidget(eRamais);
        g->addWidget(new QLabel(QStringLiteral("Troncos x Ramais:"), gpbGeral), 0, 2);
        g->addLayout(tr, 0, 3);
        linha(1, 0, QStringLiteral("Descrição:"), eDescricaoPabx);
        linha(1, 2, QStringLiteral("Versão Software:"), eVersaoSoftware);
        linha(2, 0, QStringLiteral("Build:"), eVersaoBuild);
        linha(2, 2, QStringLiteral("Programações:"), eVersaoProgramacoes);
        // The label sits right of the programming version and gets text only when that version is
        // 4.
        g->addWidget(lbInterligacao, 2, 4);
        linha(3, 0, QStringLiteral("E2PROM:"), pgbE2prom);
        linha(3, 2, QStringLiteral("Data Produto:"), eDataProduto);
        linha(4, 0, QStringLiteral("Prog. Ramais:"), pgbProgEsp);
        linha(4, 2, QStringLiteral("Última Alteração:"), eDataAlteracao);
        linha(5, 0, QStringLiteral("Mem. Compartilhada:"), pgbMemCompartilhada);
    }
    auto* gpbAcessorios = new QGroupBox(QStringLiteral(" Acessórios "), geral);
    // These boxes only indicate: mouse events pass through and they take no focus, so the user
    // cannot toggle them. Atualiza sets their state.
    auto acessorio = [gpbAcessorios](const QString& Legenda) {
        auto* c = new QCheckBox(Legenda, gpbAcessorios);
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        c->setFocusPolicy(Qt::NoFocus);
        return c;
    };
    ckbChipVoz = acessorio(QStringLiteral("Placa/Chip de Voz"));
    ckbTI = acessorio(QStringLiteral("TI"));
    ckbServicos = acessorio(QStringLiteral("Serviços"));
    ckbVideo = acessorio(QStringLiteral("Placa de Vídeo"));
    ckbInversao = acessorio(QStringLiteral("Sensora de Inversão"));
    ckbExtEnlaces = acessorio(QStringLiteral("Extensora de Enlaces"));
    {
        auto* g = new QGridLayout(gpbAcessorios);
        int i = 0;
        for (QCheckBox* c : {ckbChipVoz, ckbTI, ckbServicos, ckbVideo, ckbInversao, ckbExtEnlaces}) {
            // Six boxes in rows of three. Index 4, for example, goes to row 1, column 1.
            g->addWidget(c, i / 3, i % 3);
            ++i;
        }
    }
    auto* gpbEnlaces = new QGroupBox(QStringLiteral(" Enlaces "), geral);
    {
        auto* g = new QGridLayout(gpbEnlaces);
        g->setHorizontalSpacing(2);
        g->addWidget(new QLabel(QStringLiteral("01-"), gpbEnlaces), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("-16"), gpbEnlaces), 0, 17);
        g->addWidget(new QLabel(QStringLiteral("17-"), gpbEnlaces), 1, 0);
        g->addWidget(new QLabel(QStringLiteral("-32"), gpbEnlaces), 1, 17);
        // Link i goes to row i/16 and column 1 + i%16, leaving columns 0 and 17 for the range
        // labels. Link 17 (i = 16), for example, lands at row 1, column 1. Tristate lets
        // AtualizaEnlaces show the partial state.
        for (int i = 0; i < 32; ++i) {
            auto* c = new QCheckBox(gpbEnlaces);
            c->setObjectName(QStringLiteral("ckbEnlace%1").arg(i + 1));
            c->setTristate(true);
            c->setAttribute(Qt::WA_TransparentForMouseEvents);
            c->setFocusPolicy(Qt::NoFocus);
            c->setToolTip(QString::number(i + 1));
            ckbEnlace[size_t(i)] = c;
            g->addWidget(c, i / 16, 1 + i % 16);
        }
    }
    memLog = new QPlainTextEdit(geral);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    // Caps the log at 5000 blocks, so the oldest lines drop as RegistraTesteInformacoes keeps
    // appending.
    memLog->setMaximumBlockCount(5000);
    auto* btnLimpar = BotaoDialogoTabela(geral, "Button1", QStringLiteral("Limpar"));
    auto* btnVisualizar = BotaoDialogoTabela(geral, "Button2", QStringLiteral("Visualizar"));
    {
        auto* v = new QVBoxLayout(geral);
        v->addWidget(gpbGeral);
        auto* h = new QHBoxLayout;
        h->addWidget(gpbAcessorios);
        h->addWidget(gpbEnlaces);
        v->addLayout(h);
        auto* lh = new QHBoxLayout;
        lh->addWidget(new QLabel(QStringLiteral("Log de Eventos:"), geral));
        lh->addStretch();
        lh->addWidget(btnLimpar);
        lh->addWidget(btnVisualizar);
        v->addLayout(lh);
        v->addWidget(memLog, 1);
    }
    pgcInformacoes->addTab(geral, QStringLiteral("Geral"));
    auto* cliente = new QWidget;
    // Both person pages share one layout and differ only in the type list. The combo's index is
    // what salvaPessoa stores as fbTipo.
    Cliente = criaPessoa(cliente, {QStringLiteral("Nenhum"), QStringLiteral("Consumidor"), QStringLiteral("Revenda"),
                                   QStringLiteral("Distribuidor"), QStringLiteral("Outro")});
    pgcInformacoes->addTab(cliente, QStringLiteral("Cliente(Usuário)"));
    auto* vendedor = new QWidget;
    Vendedor = criaPessoa(vendedor, {QStringLiteral("Nenhum"), QStringLiteral("Zumo"), QStringLiteral("Revenda"),
                                     QStringLiteral("Distribuidor"), QStringLiteral("Outro")});
    pgcInformacoes->addTab(vendedor, QStringLiteral("Revendedor"));

    btnOK = BotaoDialogoTabela(this, "btnOK", QStringLiteral("&OK"));
    btnCancelar = BotaoDialogoTabela(this, "btnCancelar", QStringLiteral("&Cancelar"));
    btnSair = BotaoDialogoTabela(this, "btnSair", QStringLiteral("Sai&r"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {btnOK, btnCancelar, btnSair})
        botoes->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(pgcInformacoes, 1);
    v->addLayout(botoes);
    resize(720, 600);

    // Only typing marks the description as changed; setText from Atualiza emits no textEdited.
    connect(eDescricaoPabx, &QLineEdit::textEdited, this, &TfrmInformacoes::alteracao);
    connect(btnLimpar, &QPushButton::clicked, memLog, &QPlainTextEdit::clear);
    // Writes the whole log text over ArquivoLog in UTF-8, then opens it with the desktop's
    // handler. A failed open shows an error and opens nothing.
    connect(btnVisualizar, &QPushButton::clicked, this, [this] {
        QFile f(ArquivoLog());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            Mensagens().error(QStringLiteral("Não foi possível gravar ") + ArquivoLog());
            return;
        }
        f.write(memLog->toPlainText().toUtf8());
        f.close();
        QDesktopServices::openUrl(QUrl::fromLocalFile(ArquivoLog()));
    });
    // Saving clears alterado_, so the close that follows passes podeFechar without a question.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        SalvaAlteracoes();
        close();
    });
    // Clearing the flag drops the edits. The record is untouched, and the boxes keep the typed
    // text until the next Atualiza.
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        alterado_ = false;
        close();
    });
    // Sair leaves the flag as it is, so pending edits make podeFechar ask whether to save.
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
}

// Builds the boxes of one person on Pagina and wires every edit signal to alteracao. Code,
// CPF/CNPJ, CEP and both phones accept digits only. The returned struct only points at widgets
// owned by Pagina.
TfrmInformacoes::Pessoa TfrmInformacoes::criaPessoa(QWidget* Pagina, const QStringList& Tipos)
{
    Pessoa p;
    p.eCodigo = Caixa(Pagina, 9, true);
    p.cmbTipo = new QComboBox(Pagina);
    p.cmbTipo->addItems(Tipos);
    p.eCPF_CGC = Caixa(Pagina, 12, true);
    p.eNome = Caixa(Pagina, 44, false);
    p.eEndereco = Caixa(Pagina, 62, false);
    p.eCidade = Caixa(Pagina, 29, false);
    p.eCep = Caixa(Pagina, 8, true);
    p.eFoneComercial = Caixa(Pagina, 11, true);
    p.eFoneParticular = Caixa(Pagina, 11, true);
    p.eEmail = Caixa(Pagina, 51, false);
    p.mmObservacoes = new QPlainTextEdit(Pagina);
    auto* f = new QFormLayout(Pagina);
    f->addRow(QStringLiteral("Código:"), p.eCodigo);
    f->addRow(QStringLiteral("Tipo:"), p.cmbTipo);
    f->addRow(QStringLiteral("CPF/CNPJ:"), p.eCPF_CGC);
    f->addRow(QStringLiteral("Nome:"), p.eNome);
    f->addRow(QStringLiteral("Endereço:"), p.eEndereco);
    f->addRow(QStringLiteral("Cidade:"), p.eCidade);
    f->addRow(QStringLiteral("CEP:"), p.eCep);
    f->addRow(QStringLiteral("Fone Comercial:"), p.eFoneComercial);
    f->addRow(QStringLiteral("Fone Particular:"), p.eFoneParticular);
    f->addRow(QStringLiteral("E-mail:"), p.eEmail);
    f->addRow(QStringLiteral("Observações:"), p.mmObservacoes);
    for (QLineEdit* e : {p.eCodigo, p.eCPF_CGC, p.eNome, p.eEndereco, p.eCidade, p.eCep, p.eFoneComercial,
                         p.eFoneParticular, p.eEmail})
        connect(e, &QLineEdit::textEdited, this, &TfrmInformacoes::alteracao);
    // activated fires only on a user's choice, so setCurrentIndex in mostraPessoa marks no change.
    connect(p.cmbTipo, &QComboBox::activated, this, &TfrmInformacoes::alteracao);
    // textChanged also fires on setPlainText, which is why alteracao checks preenchendo_.
    connect(p.mmObservacoes, &QPlainTextEdit::textChanged, this, &TfrmInformacoes::alteracao);
    return p;
}

// Ignores signals while Atualiza is filling the boxes, so only user edits set the flag.
void TfrmInformacoes::alteracao()
{
    if (!preenchendo_)
        alterado_ = true;
}

void TfrmInformacoes::mostraPessoa(const Pessoa& P, const TRCliente& C)
{
    P.eCodigo->setText(QString::number(C.fiCodigo));
    // A stored type beyond the combo's items falls back to item 0. For example, fbTipo 7 with five
    // items shows the first.
    P.cmbTipo->setCurrentIndex(C.fbTipo < P.cmbTipo->count() ? C.fbTipo : 0);
    P.eCPF_CGC->setText(C.fsCPF_CGC);
    P.eNome->setText(C.fsNome);
    P.eEndereco->setText(C.fsEndereco);
    P.eCidade->setText(C.fsCidade);
    P.eCep->setText(C.fsCep);
    // The commercial phone is slot 0 and the private one slot 2 of fsFone. Other slots are neither
    // shown nor overwritten by salvaPessoa.
    P.eFoneComercial->setText(C.fsFone[0]);
    P.eFoneParticular->setText(C.fsFone[2]);
    P.eEmail->setText(C.fsEmail);
    P.mmObservacoes->setPlainText(C.fsObservacoes);
}

void TfrmInformacoes::salvaPessoa(const Pessoa& P, TRCliente& C) const
{
    // An empty or unreadable code is 0: the other fields are still saved.
    C.fiCodigo = P.eCodigo->text().toInt();
    // currentIndex is -1 only for an empty combo; that case is stored as 0.
    C.fbTipo = quint8(std::max(0, P.cmbTipo->currentIndex()));
    C.fsCPF_CGC = P.eCPF_CGC->text();
    C.fsNome = P.eNome->text();
    C.fsEndereco = P.eEndereco->text();
    C.fsCidade = P.eCidade->text();
    C.fsCep = P.eCep->text();
    C.fsFone[0] = P.eFoneComercial->text();
    C.fsFone[2] = P.eFoneParticular->text();
    C.fsEmail = P.eEmail->text();
    C.fsObservacoes = P.mmObservacoes->toPlainText();
}

void TfrmInformacoes::Atualiza()
{
    // Stays true for the whole fill, so the signals fired by setText and setPlainText mark
    // nothing.
    preenchendo_ = true;
    const bool altera = DireitoSemErro(DireitoConfiguracoes, AcaoAlterar);
    // Enables the editors lying directly on each tab according to the configuration right, which
    // covers both person pages. The log is skipped so it stays readable. The description sits in
    // the group box rather than on the tab, which is why it is set on its own.
    for (int i = 0; i < pgcInformacoes->count(); ++i)
        for (QWidget* w : pgcInformacoes->widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w))
                if (w != memLog)
                    w->setEnabled(altera);
    eDescricaoPabx->setEnabled(altera);

    const TRProgramacoes& p = pabx_.Programacoes;
    const quint8 modelo = p.fbTipo;
    eTipoCentral->setText(NomeModelo(modelo));
    eTroncos->setText(QString::number(p.fbNumTroncos));
    int ramais = p.fwNumRamais;
    // For model codes 0x10, 0x20 and 0x25 the count is the number of extensions TNumeracao reports
    // as valid. Indexes below both fwNumMaxRamais and Pabx::Ramais are checked. Other models show
    // fwNumRamais as stored.
    if (modelo == 0x10 || modelo == 0x20 || modelo == 0x25) {
        const TNumeracao n(pabx_, p);
        ramais = 0;
        for (quint16 i = 0; i < pabx_.fwNumMaxRamais && i < Pabx::Ramais; ++i)
            ramais += n.RamalValido(i) ? 1 : 0;
    }
    eRamais->setText(QString::number(ramais));
    eDescricaoPabx->setText(pabx_.fsDescricao);
    eVersaoSoftware->setText(pabx_.fsVersaoSoftware);
    eVersaoBuild->setText(QString::number(pabx_.fiBuildSoftware));
    eVersaoProgramacoes->setText(QString::number(pabx_.fiVersaoProgramacoes));
    lbInterligacao->setText(pabx_.fiVersaoProgramacoes == 4 ? QStringLiteral("Interligação") : QString());
    // A byte above 100, such as 130, shows as a full bar.
    pgbE2prom->setValue(std::min<int>(pabx_.fbVidaUtilE2prom, 100));
    pgbProgEsp->setValue(std::min<int>(pabx_.fbUtilProgEspeciais, 100));
    pgbMemCompartilhada->setValue(std::min<int>(pabx_.fbUtilMemCompartilhada, 100));
    eDataProduto->setText(Data(pabx_.fdDatas[1]));
    eDataAlteracao->setText(Data(pabx_.fdDatas[3]));

    ckbChipVoz->setChecked(p.fbNumPlacaVoz == 2);
    ckbTI->setChecked(false);   // the dump decoder does not keep the board's byte
    ckbServicos->setChecked(p.fbNumPlacaServicos == 1);
    ckbVideo->setChecked(p.fbNumPlacas != 0);
    ckbInversao->setChecked(p.fbNumPlacaInversao == 1);
    ckbExtEnlaces->setChecked(p.fbNumPlacaExtEnlaces == 1);
    // The model code decides which accessory boxes apply. Codes 0x20, 0x25 and 0x21 to 0x23 enable
    // voice, TI and services. Code 0x24 enables only voice and TI. Only 0x21 to 0x23 enable video,
    // inversion and link extender. A disabled box may still show checked.
    const bool serie20 = modelo == 0x20 || modelo == 0x25, serie21 = modelo >= 0x21 && modelo <= 0x23;
    ckbChipVoz->setEnabled(serie20 || serie21 || modelo == 0x24);
    ckbTI->setEnabled(serie20 || serie21 || modelo == 0x24);
    ckbServicos->setEnabled(serie20 || serie21);
    ckbVideo->setEnabled(serie21);
    ckbInversao->setEnabled(serie21);
    ckbExtEnlaces->setEnabled(serie21);

    mostraPessoa(Cliente, pabx_.Cliente);
    mostraPessoa(Vendedor, pabx_.Vendedor);
    AtualizaEnlaces();
    // Cleared after the fill, so a refreshed window starts without pending edits.
    alterado_ = false;
    preenchendo_ = false;
}

// Maps each link's state: 1 gives checked, 2 partly checked, anything else unchecked. It reads one
// entry per box, 32 in all.
void TfrmInformacoes::AtualizaEnlaces()
{
    const auto& enlaces = pabx_.EstadoTerminal.Enlaces;
    for (size_t i = 0; i < ckbEnlace.size(); ++i)
        ckbEnlace[i]->setCheckState(enlaces[i] == 1   ? Qt::Checked
                                    : enlaces[i] == 2 ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
}

void TfrmInformacoes::AdicionaLog(const QString& Linha)
{
    memLog->appendPlainText(Linha);
}

// Copies back only the editable data: the description and both persons. When a Vek state exists it
// is marked changed, so the record is later saved with it.
void TfrmInformacoes::SalvaAlteracoes()
{
    pabx_.fsDescricao = eDescricaoPabx->text();
    salvaPessoa(Cliente, pabx_.Cliente);
    salvaPessoa(Vendedor, pabx_.Vendedor);
    if (Vek)
        Vek->Alterado = true;
    alterado_ = false;
}

QString TfrmInformacoes::ArquivoLog()
{
    // The name never changes, so each Visualizar overwrites the previous copy.
    return Paths::dataFolder() + QStringLiteral("log_ev.txt");
}

// Asks only when there are unsaved edits. Cancel keeps the window open, Yes saves, No discards.
// After Yes or No the flag is cleared, so a second close path in the same closing does not ask
// again.
bool TfrmInformacoes::podeFechar()
{
    if (!alterado_)
        return true;
    const MsgButton r = Mensagens().ask(QStringLiteral("Foram feitas alterações!\r\nDeseja Salva-las?"),
                                        MsgKind::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    if (r == MsgButton::Cancel)
        return false;
    if (r == MsgButton::Yes)
        SalvaAlteracoes();
    alterado_ = false;
    return true;
}

// Escape, accept and reject reach done, so they also pass through the unsaved-changes question.
void TfrmInformacoes::done(int r)
{
    if (podeFechar())
        QDialog::done(r);
}

// Ignoring the event keeps the window open when the user cancels the question.
void TfrmInformacoes::closeEvent(QCloseEvent* e)
{
    if (!podeFechar()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool TfrmInformacoes::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // The gesture's right button opens no context menu on those boxes.
    if (Evento->type() == QEvent::ContextMenu && (Objeto == eVersaoSoftware || Objeto == eVersaoProgramacoes) &&
        (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier))
        return true;
    // Shift+right press on the software version opens the debugger. On the programming version it
    // opens the ISD recording window, which also needs the programming edit right. The press is
    // consumed in both cases, so the box never sees it.
    if (Evento->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(Evento);
        if (m->button() == Qt::RightButton && (m->modifiers() & Qt::ShiftModifier) &&
            (Objeto == eVersaoSoftware || Objeto == eVersaoProgramacoes)) {
            if (Objeto == eVersaoSoftware) {
                MostraDepurador(this);
                return true;
            }
            // Recording overwrites the PBX's prompts: the programming right.
            if (!DireitoSemErro(DireitoProgramacao, AcaoAlterar)) {
                Mensagens().error(MsgAcaoNegada);
                return true;
            }
            MostraGravacaoISD(this);
            return true;
        }
    }
    return QDialog::eventFilter(Objeto, Evento);
}

// NegaAcao runs inside guard, so a refusal ends in guard's message with the prefix given here.
// Without a Vek state nothing opens. An existing window is reused, and its Atualiza overwrites any
// unsaved typing without a question.
void MostraInformacoesPabx(QWidget* Pai)
{
    guard(QStringLiteral("Erro ao abrir informações do Pabx.\r\nErro: "), [&] {
        if (!VerificaPermissao(DireitoConfiguracoes, AcaoAbrir))
            NegaAcao();
        if (!Vek)
            return;
        QPointer<TfrmInformacoes>& janela = janelaInformacoes();
        if (!janela)
            janela = new TfrmInformacoes(Vek->Pabx, Pai);
        janela->Atualiza();
        janela->show();
        janela->raise();
    });
}

// Both updaters do nothing while no window exists, so callers need not check.
void AtualizaEnlacesInformacoes()
{
    if (QPointer<TfrmInformacoes>& j = janelaInformacoes())
        j->AtualizaEnlaces();
}

void RegistraTesteInformacoes(const QString& Linha)
{
    if (QPointer<TfrmInformacoes>& j = janelaInformacoes())
        j->AdicionaLog(Linha);
}
