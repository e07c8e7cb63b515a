/*
 * Runs the contact editor window. Its "Dados" page edits one contact record and its "Atendimento"
 * page edits the attendances filed under that contact. The record lives in ficha_ as a column map,
 * and CodigoOriginal < 0 marks one not yet stored. Mostra copies ficha_ into the controls, with
 * preenchendo_ set so their change signals are ignored, and Coleta copies them back before Salvar.
 * Each edit passes through Alterou or AlterouAtendimento, which check the user's right and reload
 * the record when it is refused. Navigation steps through codigos_, the visible contact codes, and
 * MostraContato reuses one editor window, refreshing an open phone-book list after a save or
 * close.
 */
#include "records/contacts/ui/FrmContatosDB.h"

#include "core/app/Ajuda.h"
#include "core/app/Servicos.h"
#include "billing/Tarifador.h"
#include "core/users/Permissoes.h"
#include "core/util/ui/DialogosArquivo.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "core/db/ValidaCampo.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "contactlist/ListaContatos.h"
#include "records/contacts/Atendimentos.h"
#include "records/contacts/CamposContato.h"
#include "contactlist/FotoContato.h"
#include "records/contacts/FotografaContato.h"
#include "records/contacts/FotosContato.h"
#include "core/state/Vek.h"
#include "core/users/Usuario.h"
#include "programming/NumeracaoPabx.h"
#include "terminal/cctv/CapturaVideo.h"
#include "records/contacts/ui/AcoesContatos.h"
#include "records/contacts/ui/FrmAgendaDB.h"
#include "records/contacts/ui/FrmEditCampos.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QTimer>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <tuple>

namespace {
// The single editor window. QPointer turns null once the widget is destroyed, so MostraContato
// then builds a new one.
QPointer<TfrmContatosDB> editorContatos;

// The local video capture as the source of contact photos.
class TFonteFotoVideo : public TFonteFotoContato {
public:
    // Gives false and a reason when the configuration turns video off or has none. Otherwise it
    // starts an inactive capture and checks it again, and reports the capture's last error, or the
    // no-device text when that error is empty.
    bool Disponivel(QString& motivo) const override
    {
        if (!Vek || !Vek->ConfVideo.Ativo) {
            motivo = QStringLiteral("A captura de vídeo está desativada nas configurações de vídeo.");
            return false;
        }
        // Starting is attempted here; the check below reads whether it worked.
        if (!CapturaVideo().Ativa())
            CapturaVideo().IniciaVideo();
        if (!CapturaVideo().Ativa()) {
            motivo = CapturaVideo().UltimoErro().isEmpty() ? TCapturaVideo::MensagemSemDispositivo()
                                                           : CapturaVideo().UltimoErro();
            return false;
        }
        return true;
    }
    // The capture writes the file and reports success or a message through the callback.
    void Captura(const QString& arquivo, std::function<void(bool, const QString&)> pronto) override
    {
        CapturaVideo().CapturaFoto(arquivo, std::move(pronto));
    }
};

// The two tables pair up by index. Each suffix builds the phone column names "OPE_", "DDD_" and
// "TEL_" + suffix, for example "TEL_PRINCIPAL", and index 0 is the main phone.
const char* const SufixosFones[] = {"PRINCIPAL", "COMERCIAL", "FAX", "CELULAR", "RESIDENCIAL"};
const char* const RotulosFones[] = {"Principal:", "Comercial:", "FAX:", "Celular:", "Residencial:"};

// Private contacts are checked against the private-contacts right and all others against the
// common-records right. Callers run this inside guard, whose result tells whether the right was
// granted.
void ExigeDireito(bool particular, quint8 acao)
{
    if (!VerificaPermissao(particular ? DireitoContatosParticulares : DireitoRegistrosComuns, acao))
        NegaAcao();
}
}

namespace {
// A field's caption that tells, when clicked, what the field asks for.
class RotuloInformativo : public QLabel {
public:
    // The what's-this cursor shows that a click on the caption explains the field.
    RotuloInformativo(const QString& Texto, const QString& Informacao) : QLabel(Texto), informacao_(Informacao)
    {
        setCursor(Qt::WhatsThisCursor);
    }

protected:
    // Any click on the caption, with any button, shows the explanation.
    void mousePressEvent(QMouseEvent*) override { Mensagens().inform(informacao_); }

private:
    QString informacao_;
};

const QString MsgCampoObrigatorio = QStringLiteral("O preenchimento desse campo é Obrigatório!");
} // namespace

// Shown when the main-phone caption is clicked.
const QString MsgTelefonePrincipalObrigatorio = QStringLiteral(
    "O preenchimento dos campos \"DDD PRINCIPAL\" e\r\n\"TELEFONE PRINCIPAL\" são Obrigatórios!\r\n\r\n"
    "Números com OPERADORA são considerados ligação DDD,\r\nsem OPERADORA são considerados ligação LOCAL.");

// Builds both pages and the button row. Every line edit made by the edit lambda is registered in
// edits under its column name, and Mostra and Coleta iterate that map, so a column gets an edit
// only by going through the lambda. It ends by loading the custom fields' titles and choices.
TfrmContatosDB::TfrmContatosDB(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Contatos"));
    setObjectName(QStringLiteral("frmContatosDB"));
    resize(820, 600);
    const QRegularExpression digitos(QStringLiteral("[0-9]*"));

    // A limit of 0: the field has a mask of its own.
    auto edit = [&](const char* coluna, int limite, bool soDigitos = false) {
        auto* e = new QLineEdit;
        e->setObjectName(QStringLiteral("ed") + QString::fromLatin1(coluna));
        if (soDigitos)
            e->setValidator(new QRegularExpressionValidator(digitos, e));
        if (limite > 0)
            LimitaDigitacao(e, limite);
        connect(e, &QLineEdit::textEdited, this, &TfrmContatosDB::Alterou);
        edits.insert(QString::fromLatin1(coluna), e);
        return e;
    };

    // Page "Dados".
    auto* dados = new QWidget;
    auto* g = new QGridLayout(dados);
    lbCodigo = new RotuloInformativo(QStringLiteral("Código:"), MsgCampoObrigatorio);
    g->addWidget(lbCodigo, 0, 0);
    // Code of up to 5 digits. The event filter notes its text on focus-in, and
    // VerificaCodigoEditado checks for a repeated code when editing ends.
    QLineEdit* edCodigo = edit("CODIGO", 5, true);
    edCodigo->installEventFilter(this);
    connect(edCodigo, &QLineEdit::editingFinished, this, &TfrmContatosDB::VerificaCodigoEditado);
    g->addWidget(edCodigo, 0, 1);
    ckParticular = new QCheckBox(QStringLiteral("Contato Particular"));
    connect(ckParticular, &QCheckBox::clicked, this, &TfrmContatosDB::Alterou);
    g->addWidget(ckParticular, 0, 2, 1, 2);
    lbNome = new RotuloInformativo(QStringLiteral("Nome:"), MsgCampoObrigatorio);
    g->addWidget(lbNome, 1, 0);
    g->addWidget(edit("NOME", 64), 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Empresa:")), 2, 0);
    g->addWidget(edit("EMPRESA", 64), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Cargo:")), 2, 2);
    g->addWidget(edit("CARGO", 64), 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Endereço:")), 3, 0);
    mmEndereco = new QPlainTextEdit;
    mmEndereco->setMaximumHeight(48);
    // QPlainTextEdit has only textChanged, which setPlainText in Mostra also emits, so the
    // preenchendo_ flag is checked here.
    connect(mmEndereco, &QPlainTextEdit::textChanged, this, [this] { if (!preenchendo_) Alterou(); });
    g->addWidget(mmEndereco, 3, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Cidade:")), 4, 0);
    g->addWidget(edit("CIDADE", 32), 4, 1);
    g->addWidget(new QLabel(QStringLiteral("UF:")), 4, 2);
    cbEstado = new QComboBox;
    cbEstado->addItem(QString());
    // The blank first item lets the state be left empty.
    cbEstado->addItems(EstadosContato());
    connect(cbEstado, &QComboBox::activated, this, &TfrmContatosDB::Alterou);
    g->addWidget(cbEstado, 4, 3);
    g->addWidget(new QLabel(QStringLiteral("CEP:")), 5, 0);
    // With this mask an empty field's text is the bare "-", which Coleta stores as empty.
    QLineEdit* cep = edit("CEP", 0);
    cep->setInputMask(QStringLiteral("00000-000;_"));
    g->addWidget(cep, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("País:")), 5, 2);
    g->addWidget(edit("PAIS", 32), 5, 3);
    auto* fones = new QGridLayout;
    fones->addWidget(new QLabel(QStringLiteral("Operadora")), 0, 1);
    fones->addWidget(new QLabel(QStringLiteral("DDD")), 0, 2);
    fones->addWidget(new QLabel(QStringLiteral("Telefone")), 0, 3);
    // Five phone rows: carrier and area code of 2 digits each, and a number of up to 15 digits.
    for (int i = 0; i < 5; ++i) {
        const QByteArray s(SufixosFones[i]);
        QLabel* rotulo = i == 0 ? new RotuloInformativo(QString::fromUtf8(RotulosFones[i]), MsgTelefonePrincipalObrigatorio)
                                : new QLabel(QString::fromUtf8(RotulosFones[i]));
        if (i == 0)
            lbPrincipal = rotulo;
        fones->addWidget(rotulo, i + 1, 0);
        // The operator, area-code and phone fields use the row's suffix, so row 0 gives
        // OPE_PRINCIPAL, DDD_PRINCIPAL and TEL_PRINCIPAL.
        QLineEdit* ope = edit(("OPE_" + s).constData(), 2, true);
        QLineEdit* ddd = edit(("DDD_" + s).constData(), 2, true);
        QLineEdit* tel = edit(("TEL_" + s).constData(), 15, true);
        ope->setMaximumWidth(50);
        ddd->setMaximumWidth(50);
        for (QLineEdit* e : {ope, ddd, tel}) {
            // A phone field typed full moves on, as Tab would; a longer
            // number from the table being shortened stays.
            auto tamanho = std::make_shared<qsizetype>(0);
            connect(e, &QLineEdit::textEdited, this, [this, e, tamanho] {
                // Example: an area code limited to 2 holds "1", and typing "1" gives size 2 > 1
                // and 2 >= 2, so focus moves on. The focus test keeps a field that is not being
                // typed in from moving focus.
                if (e->text().size() > *tamanho && e->text().size() >= LimiteDigitacao(e) && focusWidget() == e)
                    focusNextPrevChild(true);
            });
            // After textEdited: the length before each edit.
            connect(e, &QLineEdit::textChanged, this, [tamanho](const QString& t) { *tamanho = t.size(); });
        }
        fones->addWidget(ope, i + 1, 1);
        fones->addWidget(ddd, i + 1, 2);
        fones->addWidget(tel, i + 1, 3);
    }
    // The phone grid spans all four columns of the page under the address rows.
    g->addLayout(fones, 6, 0, 1, 4);
    // The city and state of the main phone, when the city is still empty.
    for (const char* coluna : {"DDD_PRINCIPAL", "TEL_PRINCIPAL"})
        connect(edits.value(QString::fromLatin1(coluna)), &QLineEdit::textEdited, this,
                &TfrmContatosDB::PreencheLocalidade);
    // Puts an "Ir" button next to the edit, named "btIr" + the edit's name without "ed", so
    // edEMAIL gives btIrEMAIL.
    auto comIr = [&](QLineEdit* e, void (TfrmContatosDB::*abre)()) {
        auto* h = new QHBoxLayout;
        h->addWidget(e, 1);
        auto* ir = new QToolButton;
        ir->setText(QStringLiteral("Ir"));
        ir->setObjectName(QStringLiteral("btIr") + e->objectName().mid(2));
        connect(ir, &QToolButton::clicked, this, abre);
        h->addWidget(ir);
        return h;
    };
    g->addWidget(new QLabel(QStringLiteral("E-mail:")), 7, 0);
    g->addLayout(comIr(edit("EMAIL", 80), &TfrmContatosDB::AbreEmail), 7, 1);
    g->addWidget(new QLabel(QStringLiteral("Página Web:")), 7, 2);
    g->addLayout(comIr(edit("PAG_WEB", 64), &TfrmContatosDB::AbrePagina), 7, 3);
    g->addWidget(new QLabel(QStringLiteral("Placa Veic:")), 8, 0);
    // Plate: up to 7 digits or capital letters.
    QLineEdit* placa = edit("PLACA", 7);
    placa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Z]*")), placa));
    LimitaDigitacao(placa, 7);
    g->addWidget(placa, 8, 1);
    g->addWidget(new QLabel(QStringLiteral("Ramal\\Apto:")), 8, 2);
    g->addWidget(edit("RAMAL_ACESSO", 7, true), 8, 3);
    g->addWidget(new QLabel(QStringLiteral("Pessoa:")), 9, 0);
    cbPessoa = new QComboBox;
    cbPessoa->addItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
    // A refused right reloads the stored record, which undoes the combo change.
    connect(cbPessoa, &QComboBox::activated, this, [this](int pessoa) {
        if (!EntraEdicao()) {
            Posiciona(ficha_.CodigoOriginal);
            return;
        }
        // One column holds either number: a CPF is no CNPJ.
        ficha_.Colunas.insert(QStringLiteral("CNPJ"), QString());
        // The new type is kept in ficha_ right away, so MostraPessoa sees the emptied number and
        // shows it in the field now enabled.
        ficha_.Colunas.insert(QStringLiteral("TIPO_PESSOA"), pessoa);
        MostraPessoa();
        Alterou();
    });
    g->addWidget(cbPessoa, 9, 1);
    g->addWidget(new QLabel(QStringLiteral("CPF:")), 9, 2);
    edCPF = new QLineEdit;
    edCPF->setObjectName(QStringLiteral("edCPF"));
    edCPF->setInputMask(QStringLiteral("000.000.000-00;_"));
    edCNPJ = new QLineEdit;
    edCNPJ->setObjectName(QStringLiteral("edCNPJ"));
    edCNPJ->setInputMask(QStringLiteral("00.000.000/0000-00;_"));
    for (QLineEdit* e : {edCPF, edCNPJ})
        connect(e, &QLineEdit::textEdited, this, &TfrmContatosDB::Alterou);
    auto* documentos = new QHBoxLayout;
    documentos->addWidget(edCPF, 1);
    documentos->addWidget(new QLabel(QStringLiteral("CNPJ:")));
    documentos->addWidget(edCNPJ, 1);
    g->addLayout(documentos, 9, 3);
    // The default caption stands until AtualizaCamposEditContato sets the field's defined title.
    lbCampo4 = new QLabel(TituloPadraoCampo4());
    cbCampo4 = new QComboBox;
    cbCampo4->setEditable(true);
    connect(cbCampo4->lineEdit(), &QLineEdit::textEdited, this, &TfrmContatosDB::Alterou);
    connect(cbCampo4, &QComboBox::activated, this, &TfrmContatosDB::Alterou);
    g->addWidget(lbCampo4, 10, 0);
    auto* campo4 = new QHBoxLayout;
    campo4->addWidget(cbCampo4, 1);
    auto* btCampo4 = new QToolButton;
    btCampo4->setText(QStringLiteral("..."));
    // The choices are reloaded after the field editor closes, so new items show at once.
    connect(btCampo4, &QToolButton::clicked, this, [this] {
        MostraEditorCampo(4);
        AtualizaCamposEditContato();
    });
    campo4->addWidget(btCampo4);
    g->addLayout(campo4, 10, 1);
    g->addWidget(new QLabel(QStringLiteral("Encaminhamento:")), 10, 2);
    cbEncaminhamento = new QComboBox;
    cbEncaminhamento->addItems({QStringLiteral("Atendimento padrão"), QStringLiteral("Encaminha p/ Usuário"),
                                QStringLiteral("Encaminha p/ Ramal")});
    connect(cbEncaminhamento, &QComboBox::activated, this, [this] {
        AtualizaEncaminhamento();
        Alterou();
    });
    edRamalEnc = new QLineEdit;
    edRamalEnc->setObjectName(QStringLiteral("edRamalEnc"));
    edRamalEnc->setMaximumWidth(70);
    edRamalEnc->setValidator(new QRegularExpressionValidator(digitos, edRamalEnc));
    LimitaDigitacao(edRamalEnc, 5);
    connect(edRamalEnc, &QLineEdit::textEdited, this, &TfrmContatosDB::Alterou);
    // When editing ends the typed extension is checked and converted back into ENC_PARA.
    connect(edRamalEnc, &QLineEdit::editingFinished, this, &TfrmContatosDB::AtualizaEncaminhamento);
    auto* encaminha = new QHBoxLayout;
    encaminha->addWidget(cbEncaminhamento, 1);
    encaminha->addWidget(edRamalEnc);
    g->addLayout(encaminha, 10, 3);
    g->addWidget(new QLabel(QStringLiteral("Obs:")), 11, 0);
    mmObs = new QPlainTextEdit;
    mmObs->setMaximumHeight(60);
    connect(mmObs, &QPlainTextEdit::textChanged, this, [this] { if (!preenchendo_) Alterou(); });
    g->addWidget(mmObs, 11, 1, 1, 3);

    // Photo box of 160×120; MostraFoto scales the image into it.
    lbFoto = new QLabel;
    lbFoto->setObjectName(QStringLiteral("imgFoto"));
    lbFoto->setFixedSize(160, 120);
    lbFoto->setFrameShape(QFrame::Box);
    lbFoto->setAlignment(Qt::AlignCenter);
    auto* btFoto = new QToolButton;
    btFoto->setText(QStringLiteral("Foto"));
    btFoto->setPopupMode(QToolButton::InstantPopup);
    auto* menuFoto = new QMenu(btFoto);
    menuFoto->addAction(QStringLiteral("Fotografar"), this, &TfrmContatosDB::Fotografar);
    // A cancelled file dialog gives an empty name and nothing is loaded.
    menuFoto->addAction(QStringLiteral("Carregar"), this, [this] {
        const QString arquivo = EscolheArquivoAbrir(this, QStringLiteral("Carregar foto"),
                                                    QStringLiteral("Imagens (*.bmp *.jpg *.jpeg *.png)"));
        if (!arquivo.isEmpty())
            CarregaFotoArquivo(arquivo);
    });
    // Clearing only resets the TEM_FOTO flag in the record; it takes effect when the contact is
    // saved.
    menuFoto->addAction(QStringLiteral("Limpar"), this, [this] {
        if (!EntraEdicao())
            return;
        ficha_.Colunas.insert(QStringLiteral("TEM_FOTO"), false);
        lbFoto->clear();
        Alterou();
    });
    menuFoto->addAction(QStringLiteral("Exibir"), this, &TfrmContatosDB::ExibeFoto);
    btFoto->setMenu(menuFoto);
    auto* colFoto = new QVBoxLayout;
    colFoto->addWidget(lbFoto);
    colFoto->addWidget(btFoto);
    colFoto->addStretch();
    auto* dadosFoto = new QWidget;
    auto* hf = new QHBoxLayout(dadosFoto);
    hf->addWidget(dados, 1);
    hf->addLayout(colFoto);

    // Page "Atendimento".
    auto* atend = new QWidget;
    auto* ga = new QGridLayout(atend);
    // Indexes into cbCampos, in row order on this page. Field 4 sits on the "Dados" page as
    // cbCampo4.
    const int ordem[] = {4, 0, 1, 2, 5};   // 5, 1, 2, 3, 6
    for (int i = 0; i < 6; ++i) {
        // Captions like "Campo2:" stand until the defined titles are loaded.
        lbCampos[i] = new QLabel(i == 5 ? QStringLiteral("Assunto:") : QStringLiteral("Campo%1:").arg(i + 1));
        cbCampos[i] = new QComboBox;
        cbCampos[i]->setEditable(true);
    }
    // Read-only and out of the tab order; a width of 0 sets no maximum.
    auto somenteLeitura = [](const char* nome, int largura) {
        auto* e = new QLineEdit;
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        if (largura > 0)
            e->setMaximumWidth(largura);
        return e;
    };
    edNomeAtendimento = somenteLeitura("edNomeAtendimento", 0);
    edCodigoAtendimento = somenteLeitura("edCodigoAtendimento", 70);
    edCampo4Atendimento = somenteLeitura("edCampo4Atendimento", 0);
    lbCampo4Atendimento = new QLabel(TituloPadraoCampo4());
    auto* contato = new QHBoxLayout;
    contato->addWidget(edNomeAtendimento, 2);
    contato->addWidget(new QLabel(QStringLiteral("Código:")));
    contato->addWidget(edCodigoAtendimento);
    contato->addWidget(lbCampo4Atendimento);
    contato->addWidget(edCampo4Atendimento, 1);
    ga->addWidget(new QLabel(QStringLiteral("Nome:")), 0, 0);
    ga->addLayout(contato, 0, 1);
    int linha = 1;
    // Each row's "..." button opens the editor of field i + 1, so index 4 edits field 5.
    for (int i : ordem) {
        ga->addWidget(lbCampos[i], linha, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(cbCampos[i], 1);
        auto* b = new QToolButton;
        b->setText(QStringLiteral("..."));
        connect(b, &QToolButton::clicked, this, [this, i] {
            MostraEditorCampo(i + 1);
            AtualizaCamposEditContato();
        });
        h->addWidget(b);
        ga->addLayout(h, linha++, 1);
    }
    // Edits in the attendance fields go to the attendance's own change state, not the contact's.
    for (QComboBox* c : cbCampos) {
        connect(c->lineEdit(), &QLineEdit::textEdited, this, &TfrmContatosDB::AlterouAtendimento);
        connect(c, &QComboBox::activated, this, &TfrmContatosDB::AlterouAtendimento);
    }
    ga->addWidget(new QLabel(QStringLiteral("Descrição:")), linha, 0);
    mmDescricao = new QPlainTextEdit;
    connect(mmDescricao, &QPlainTextEdit::textChanged, this, [this] { if (!preenchendo_) AlterouAtendimento(); });
    mmDescricao->setMaximumHeight(70);
    ga->addWidget(mmDescricao, linha++, 1);
    edDataAtendimento = somenteLeitura("edDataAtendimento", 100);
    edHoraAtendimento = somenteLeitura("edHoraAtendimento", 80);
    edCodigoAtendimentoAtual = somenteLeitura("edCodigoAtendimentoAtual", 70);
    auto* quando = new QHBoxLayout;
    quando->addWidget(edDataAtendimento);
    quando->addWidget(new QLabel(QStringLiteral("Horário:")));
    quando->addWidget(edHoraAtendimento);
    quando->addWidget(new QLabel(QStringLiteral("Código:")));
    quando->addWidget(edCodigoAtendimentoAtual);
    quando->addStretch();
    ga->addWidget(new QLabel(QStringLiteral("Data:")), linha, 0);
    ga->addLayout(quando, linha++, 1);
    // Column 0 holds the attendance code as text. SelecionaNaLista, AtendimentoParaApagar and the
    // open actions read it back with toInt.
    gradeAtendimentos = new QTableWidget(0, 4);
    gradeAtendimentos->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Assunto"), QStringLiteral("Data"), QStringLiteral("Horário")});
    gradeAtendimentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gradeAtendimentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    gradeAtendimentos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    gradeAtendimentos->verticalHeader()->hide();
    // The filter turns Enter on the list into opening the selected attendance.
    gradeAtendimentos->installEventFilter(this);
    auto* filtro = new QHBoxLayout;
    // Each filter edit reloads the list when editing ends; FiltroAtendimentos reads all four.
    auto filtroEdit = [&](const char* rotulo, int largura) {
        auto* e = new QLineEdit;
        e->setMaximumWidth(largura);
        filtro->addWidget(new QLabel(QString::fromUtf8(rotulo)));
        filtro->addWidget(e);
        connect(e, &QLineEdit::editingFinished, this, &TfrmContatosDB::AtualizaAtendimentos);
        return e;
    };
    edFiltroCodigo = filtroEdit("Código:", 70);
    edFiltroCodigo->setValidator(new QRegularExpressionValidator(digitos, edFiltroCodigo));
    edFiltroAssunto = filtroEdit("Assunto:", 200);
    edFiltroData = filtroEdit("Data:", 100);
    edFiltroHora = filtroEdit("Hora:", 80);
    filtro->addStretch();
    ga->addLayout(filtro, linha++, 0, 1, 2);
    ga->addWidget(gradeAtendimentos, linha, 0, 1, 2);
    // A double click also goes through the unsaved-changes check in AbreAtendimentoSelecionado.
    connect(gradeAtendimentos, &QTableWidget::cellDoubleClicked, this, &TfrmContatosDB::AbreAtendimentoSelecionado);
    // Moving the selection changes what "Apagar" would delete, so the buttons are refreshed.
    connect(gradeAtendimentos, &QTableWidget::currentCellChanged, this, &TfrmContatosDB::AtualizaBotoes);

    paginas = new QTabWidget;
    paginas->addTab(dadosFoto, QStringLiteral("Dados"));
    paginas->addTab(atend, QStringLiteral("Atendimento"));
    // PaginaMostrada may refuse a switch made by the user and put the tab back.
    connect(paginas, &QTabWidget::currentChanged, this, &TfrmContatosDB::PaginaMostrada);

    // Buttons.
    auto* botoes = new QHBoxLayout;
    btPrimeiro = new QPushButton(QStringLiteral("|<"));
    btPrimeiro->setToolTip(QStringLiteral("Primeiro"));
    auto* btAnterior = new QPushButton(QStringLiteral("<"));
    btAnterior->setToolTip(QStringLiteral("Anterior"));
    auto* btProximo = new QPushButton(QStringLiteral(">"));
    btProximo->setToolTip(QStringLiteral("Próximo"));
    btUltimo = new QPushButton(QStringLiteral(">|"));
    btUltimo->setToolTip(QStringLiteral("Último"));
    for (QPushButton* b : {btPrimeiro, btAnterior, btProximo, btUltimo})
        b->setMaximumWidth(36);
    btAjuda = new QPushButton(QStringLiteral("&Ajuda"));
    btNovo = new QPushButton(QStringLiteral("&Novo"));
    btApagar = new QPushButton(QStringLiteral("A&pagar"));
    btSalvar = new QPushButton(QStringLiteral("&Salvar"));
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    auto* btDiscar = new QPushButton(QStringLiteral("&Discar"));
    auto* btImprimir = new QPushButton(QStringLiteral("&Imprimir"));
    btImprimir->setObjectName(QStringLiteral("btImprimir"));
    auto* btLocalizar = new QPushButton(QStringLiteral("Localizar..."));
    auto* btSair = new QPushButton(QStringLiteral("Sai&r"));
    for (QWidget* w : std::initializer_list<QWidget*>{btPrimeiro, btAnterior, btProximo, btUltimo, btNovo,
                                                      btApagar, btSalvar, btCancelar, btDiscar, btImprimir, btLocalizar,
                                                      btAjuda, btSair})
        botoes->addWidget(w);
    btSalvar->setEnabled(false);
    btCancelar->setEnabled(false);
    // A step of the list's full size is clamped by Navega to the first or last contact.
    connect(btPrimeiro, &QPushButton::clicked, this, [this] { Navega(-int(codigos_.size())); });
    connect(btAnterior, &QPushButton::clicked, this, [this] { Navega(-1); });
    connect(btProximo, &QPushButton::clicked, this, [this] { Navega(1); });
    connect(btUltimo, &QPushButton::clicked, this, [this] { Navega(int(codigos_.size())); });
    connect(btAjuda, &QPushButton::clicked, this, [this] { MostraAjuda(6, AbreUrl); });
    // Pending changes are settled first. Then the Atendimento page starts a new attendance and the
    // other page a new contact with no number.
    connect(btNovo, &QPushButton::clicked, this, [this] {
        if (!VerificaAlteracoes())
            return;
        if (PaginaAtendimento())
            NovoAtendimento();
        else
            Novo(QString());
    });
    // Delete, save and cancel act on whichever page is shown.
    connect(btApagar, &QPushButton::clicked, this, [this] { PaginaAtendimento() ? ApagaAtendimentoAtual() : Apagar(); });
    // The casts give both branches of the conditional the same type.
    connect(btSalvar, &QPushButton::clicked, this, [this] { PaginaAtendimento() ? void(SalvaAtendimento()) : void(Salvar()); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { PaginaAtendimento() ? DescartaAtendimento() : Cancelar(); });
    connect(btDiscar, &QPushButton::clicked, this, [this] {
        // Errors while dialling are shown with this prefix and not passed on.
        guard(QStringLiteral("Erro ao discar número do contato agenda.\r\nErro: "),
              [this] { DiscaContato(ficha_.Codigo()); });
    });
    // The reports are there only when the program has them.
    btImprimir->setEnabled(bool(Servicos().Tarifacao.MostraRelContDados));
    connect(btImprimir, &QPushButton::clicked, this, [this] {
        guard(QStringLiteral("Erro ao Visualizar o Relatório de Dados.\r\nErro: "), [this] {
            const TServicosTarifacao& f = Servicos().Tarifacao;
            if (paginas->currentIndex() == 0 && f.MostraRelContDados)
                f.MostraRelContDados();
            else if (paginas->currentIndex() != 0 && f.MostraRelContAtendimento)
                f.MostraRelContAtendimento(ficha_.Codigo());
        });
    });
    // A contact picked in the locate list is shown only after pending changes are settled.
    connect(btLocalizar, &QPushButton::clicked, this, [this] {
        MostraAgendaLocalizar([this](qint32 codigo) {
            if (VerificaAlteracoes())
                Posiciona(codigo);
        });
    });
    // Closing runs closeEvent, which may refuse.
    connect(btSair, &QPushButton::clicked, this, &QWidget::close);

    // Opening of URLs and files goes through AbreUrl, which can be replaced.
    AbreUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // With no billing engine there is no lookup, and PreencheLocalidade leaves the city alone.
    LocalidadeDoNumero = [](const QString& numero) {
        return Tarifador ? Tarifador->LocalidadeDoNumero(numero) : nullptr;
    };
    // The photo helper has the window as parent and gets its images from the local video capture.
    fotografa = new TFotografaContato(std::make_unique<TFonteFotoVideo>(), this);
    connect(fotografa, &TFotografaContato::Pronta, this, &TfrmContatosDB::RecebeFoto);
    // The failing contact's code is not used; every failure is reported.
    connect(fotografa, &TFotografaContato::Falhou, this, [](qint32, const QString& mensagem) {
        // Reported after the capture's own handler has returned.
        QTimer::singleShot(0, [mensagem] { Mensagens().error(mensagem); });
    });

    auto* v = new QVBoxLayout(this);
    v->addWidget(paginas, 1);
    v->addLayout(botoes);
    // Loads the defined titles and choices of the custom fields into the combos just built.
    AtualizaCamposEditContato();
}

// Any user edit of the contact comes here. The first edit of a stored record needs the alter
// right, and later ones pass without checks because alterado_ is already set.
void TfrmContatosDB::Alterou()
{
    if (preenchendo_)
        return;
    if (!EntraEdicao()) {
        // What the refused edit put in the fields goes.
        Posiciona(ficha_.CodigoOriginal);
        return;
    }
    alterado_ = true;
    AtualizaBotoes();
}

// A record already changed, or not yet stored, needs no check. Otherwise the alter right for its
// private or common kind is checked, and guard with an empty prefix reports a refusal.
bool TfrmContatosDB::EntraEdicao()
{
    if (alterado_ || ficha_.CodigoOriginal < 0)
        return true;
    return guard(QString(), [this] { ExigeDireito(ficha_.Particular(), AcaoAlterar); });
}

// Save and Cancel follow the shown page's change state. Delete needs a stored contact on "Dados"
// and a selected or open attendance on "Atendimento".
void TfrmContatosDB::AtualizaBotoes()
{
    if (!btApagar || !gradeAtendimentos)
        return;   // still being built
    const bool editando = PaginaAtendimento() ? atendimentoAlterado_ || novoAtendimento_ : alterado_;
    btSalvar->setEnabled(editando);
    btCancelar->setEnabled(editando);
    btApagar->setEnabled(PaginaAtendimento() ? AtendimentoParaApagar() != 0 : ficha_.CodigoOriginal >= 0);
}

// Fills every control from ficha_ with preenchendo_ set, so no change signal marks the record. A
// record not yet stored counts as changed from the start, so leaving it asks about saving.
void TfrmContatosDB::Mostra()
{
    preenchendo_ = true;
    for (auto it = edits.cbegin(); it != edits.cend(); ++it)
        it.value()->setText(ficha_.Colunas.value(it.key()).toString().trimmed());
    cbEstado->setCurrentText(ficha_.Texto("ESTADO"));
    cbCampo4->setCurrentText(ficha_.Texto("DESC_CONTATO"));
    mmEndereco->setPlainText(ficha_.Texto("ENDERECO"));
    mmObs->setPlainText(ficha_.Colunas.value(QStringLiteral("OBS")).toString());
    ckParticular->setChecked(ficha_.Particular());
    cbPessoa->setCurrentIndex(ficha_.Colunas.value(QStringLiteral("TIPO_PESSOA")).toInt() == 0 ? 0 : 1);
    // ENC_TIPO is held to 0..2, so a stored 7 shows as "Encaminha p/ Ramal".
    cbEncaminhamento->setCurrentIndex(qBound(0, ficha_.Colunas.value(QStringLiteral("ENC_TIPO")).toInt(), 2));
    MostraPessoa();
    {
        const QVariant enc = ficha_.Colunas.value(QStringLiteral("ENC_PARA"));
        // A null or missing target means no extension, and the field stays empty.
        const quint16 para = enc.isNull() || !enc.isValid() ? RamalNenhum : quint16(enc.toInt());
        edRamalEnc->setText(cbEncaminhamento->currentIndex() == 2 && para != RamalNenhum ? RamalFlexivel(para) : QString());
        edRamalEnc->setVisible(cbEncaminhamento->currentIndex() == 2);
        edRamalEnc->setEnabled(cbEncaminhamento->currentIndex() == 2);
    }
    MostraFoto();
    edNomeAtendimento->setText(ficha_.Texto("NOME"));
    edCodigoAtendimento->setText(ficha_.Texto("CODIGO"));
    edCampo4Atendimento->setText(ficha_.Texto("DESC_CONTATO"));
    // Both the code on entry and the last checked code take the shown code, so
    // VerificaCodigoEditado does not check it again.
    codigoAoEntrar_ = codigoVerificado_ = edits.value(QStringLiteral("CODIGO"))->text();
    preenchendo_ = false;
    alterado_ = ficha_.CodigoOriginal < 0;
    // The attendance in the fields belongs to the contact shown before.
    if (atendimento_.COD_CONTATO != ficha_.CodigoOriginal)
        LimpaCamposAtendimento();
    // On the attendance page the list follows the new contact at once.
    if (paginas->currentIndex() == 1) {
        AtualizaAtendimentos();
        AbreAtendimentoMaisRecente();
    }
    AtualizaBotoes();
}

// Shows nothing when the record has no photo flag or no code. A VekError while reading shows "Foto
// inválida" with the error as tooltip.
void TfrmContatosDB::MostraFoto()
{
    lbFoto->clear();
    if (!ficha_.Colunas.value(QStringLiteral("TEM_FOTO")).toBool() || ficha_.Codigo() < 0)
        return;
    try {
        if (const auto img = LeFotoContato(ficha_.Codigo()))
            lbFoto->setPixmap(QPixmap::fromImage(img->scaled(lbFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } catch (const VekError& e) {
        lbFoto->setText(QStringLiteral("Foto inválida"));
        lbFoto->setToolTip(e.message());
    }
}

// Needs the edit right and a code. The file is passed to CarregaArquivoFoto, whose result is
// stored as the record's BMP flag. Errors reach the user through guard, and the result tells
// whether it worked.
bool TfrmContatosDB::CarregaFotoArquivo(const QString& arquivo)
{
    if (!EntraEdicao())
        return false;
    return guard(QStringLiteral("Erro ao salvar a foto do Contato.\r\nErro: "), [&] {
        const qint32 codigo = ficha_.Codigo();
        if (codigo < 0)
            throw VekError(QStringLiteral("É obrigatório informar um código para o contato."));
        const bool bmp = CarregaArquivoFoto(codigo, arquivo);
        ficha_.Colunas.insert(QStringLiteral("TEM_FOTO"), true);
        ficha_.Colunas.insert(QStringLiteral("BMP"), bmp);
        Alterou();
        MostraFoto();
    });
}

// One CNPJ column holds the document of either kind. The type in use (index 0 is the CPF) shows
// it, and the other field is emptied and disabled.
void TfrmContatosDB::MostraPessoa()
{
    const bool pessoa = cbPessoa->currentIndex() == 0;
    QLineEdit* ativo = pessoa ? edCPF : edCNPJ;
    QLineEdit* outro = pessoa ? edCNPJ : edCPF;
    ativo->setText(ficha_.Texto("CNPJ"));
    ativo->setEnabled(true);
    outro->clear();
    outro->setEnabled(false);
}

// Turns the forwarding combo and extension field into ENC_TIPO and ENC_PARA. For type 2, text
// equal to the stored extension keeps it unconverted. Other text is converted by RamalFisico, and
// an invalid extension becomes none. RamalEncaminhamento gives the final target, and the record is
// marked changed only when that target differs from the stored one.
void TfrmContatosDB::AtualizaEncaminhamento()
{
    const int tipo = cbEncaminhamento->currentIndex();
    guard(QStringLiteral("Erro carregar ramal do contato.\r\nErro: "), [&] {
        const QVariant enc = ficha_.Colunas.value(QStringLiteral("ENC_PARA"));
        const quint16 atual = enc.isNull() || !enc.isValid() ? RamalNenhum : quint16(enc.toInt());
        quint16 digitado = RamalNenhum;
        // The extension as shown stays as it is, also with no PBX numbering known.
        if (tipo == 2 && edRamalEnc->text() == (atual == RamalNenhum ? QString() : RamalFlexivel(atual))) {
            digitado = atual;
        } else if (tipo == 2 && !edRamalEnc->text().isEmpty()) {
            digitado = RamalFisico(edRamalEnc->text());
            if (digitado != RamalNenhum && !RamalValido(digitado))
                digitado = RamalNenhum;
        }
        const quint16 para = RamalEncaminhamento(tipo, digitado);
        ficha_.Colunas.insert(QStringLiteral("ENC_PARA"), int(para));
        ficha_.Colunas.insert(QStringLiteral("ENC_TIPO"), tipo);
        if (tipo == 2)
            edRamalEnc->setText(para == RamalNenhum ? QString() : RamalFlexivel(para));
        else
            edRamalEnc->clear();
        // The extension field is only shown and enabled for "Encaminha p/ Ramal".
        edRamalEnc->setVisible(tipo == 2);
        edRamalEnc->setEnabled(tipo == 2);
        if (atual != para && !preenchendo_)
            Alterou();
    });
}

// Needs the edit right and a code. The image comes back later through RecebeFoto, or a failure
// through Falhou.
void TfrmContatosDB::Fotografar()
{
    if (!EntraEdicao())
        return;
    if (ficha_.Codigo() < 0) {
        Mensagens().error(MsgErroFotoContato + QStringLiteral("É obrigatório informar um código para o contato."));
        return;
    }
    fotografa->Fotografa(ficha_.Codigo());
}

// The photo comes back after the capture has finished, tagged with the code it was taken for.
void TfrmContatosDB::RecebeFoto(qint32 codigo, const QByteArray& foto)
{
    // The user moved to another contact meanwhile: that one's photo stays.
    if (codigo != ficha_.Codigo())
        return;
    guard(MsgErroFotoContato, [&] {
        // Storing the photo and setting the flags run inside guard, so a write error is shown and
        // the record stays unchanged.
        const bool bmp = GravaFotoContato(codigo, foto);
        ficha_.Colunas.insert(QStringLiteral("TEM_FOTO"), true);
        ficha_.Colunas.insert(QStringLiteral("BMP"), bmp);
        Alterou();
        MostraFoto();
    });
}

// MostraFotoContato gives the path of the photo file, which AbreUrl then opens. A failure to open
// becomes an error shown with this prefix.
void TfrmContatosDB::ExibeFoto()
{
    guard(QStringLiteral("Erro ao exibir a foto do Contato.\r\nErro: "), [this] {
        QString arquivo;
        if (ficha_.Codigo() < 0 || !ficha_.Colunas.value(QStringLiteral("TEM_FOTO")).toBool()
            || !MostraFotoContato(ficha_.Codigo(), arquivo)) {
            Mensagens().inform(QStringLiteral("Este contato não possui foto."));
            return;
        }
        if (!AbreUrl(QUrl::fromLocalFile(arquivo)))
            throw VekError(QStringLiteral("Não foi possível abrir \"%1\".").arg(arquivo));
    });
}

// An empty address does nothing. An address that gives no valid URL, or that cannot be opened, is
// reported as invalid.
void TfrmContatosDB::AbreEmail()
{
    const QString email = edits.value(QStringLiteral("EMAIL"))->text().trimmed();
    if (email.isEmpty())
        return;
    const QUrl url = EnderecoEmailContato(email);
    if (!url.isValid() || !AbreUrl(url))
        Mensagens().error(QStringLiteral("Endereço de e-mail inválido: %1").arg(email));
}

// Same path as the e-mail button. The error text names http and https as the only accepted
// schemes.
void TfrmContatosDB::AbrePagina()
{
    const QString pagina = edits.value(QStringLiteral("PAG_WEB"))->text().trimmed();
    if (pagina.isEmpty())
        return;
    const QUrl url = EnderecoPaginaContato(pagina);
    if (!url.isValid() || !AbreUrl(url))
        Mensagens().error(QStringLiteral("Endereço de página inválido (somente http ou https): %1").arg(pagina));
}

// Copies the controls back into ficha_ before saving. RAMAL_ACESSO becomes a number, or null when
// empty. The combo text is cut to 40 characters and the address to 128.
void TfrmContatosDB::Coleta()
{
    for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
        const QString t = it.value()->text();
        if (it.key() == QLatin1String("CEP") && t == QLatin1String("-"))
            ficha_.Colunas.insert(it.key(), QString());
        else if (it.key() == QLatin1String("RAMAL_ACESSO"))
            ficha_.Colunas.insert(it.key(), t.isEmpty() ? QVariant() : QVariant(t.toInt()));
        else
            ficha_.Colunas.insert(it.key(), t);
    }
    ficha_.Colunas.insert(QStringLiteral("ESTADO"), cbEstado->currentText());
    ficha_.Colunas.insert(QStringLiteral("DESC_CONTATO"), cbCampo4->currentText().left(40));
    ficha_.Colunas.insert(QStringLiteral("ENDERECO"), mmEndereco->toPlainText().left(128));
    ficha_.Colunas.insert(QStringLiteral("OBS"), mmObs->toPlainText());
    ficha_.Colunas.insert(QStringLiteral("TIPO_CONTATO"), ckParticular->isChecked());
    ficha_.Colunas.insert(QStringLiteral("TIPO_PESSOA"), cbPessoa->currentIndex());
    ficha_.Colunas.insert(QStringLiteral("ENC_TIPO"), cbEncaminhamento->currentIndex());
    // The extension field is converted here too, so one typed but never confirmed is saved.
    AtualizaEncaminhamento();
    QLineEdit* documento = cbPessoa->currentIndex() == 0 ? edCPF : edCNPJ;
    // An empty CPF mask gives text like "..-" with no digit, which is stored as empty.
    const bool temDigito = documento->text().contains(QRegularExpression(QStringLiteral("[0-9]")));
    ficha_.Colunas.insert(QStringLiteral("CNPJ"), temDigito ? documento->text() : QString());
}

// Reloads the visible codes and the record as the current user sees it. A read error is shown and
// gives false. A code not found gives false with no message, for the caller to report. Unsaved
// changes are replaced without asking, so callers settle them first.
bool TfrmContatosDB::Posiciona(qint32 codigo)
{
    std::optional<TFichaContato> f;
    if (!guard(QStringLiteral("Erro ao localizar o contato.\r\nErro: "), [&] {
            codigos_ = CodigosContatosVisiveis(LeitorAgendaAtual());
            f = LeFichaContato(codigo, LeitorAgendaAtual());
        }))
        return false;
    if (!f)
        return false;
    ficha_ = *f;
    Mostra();
    return true;
}

// Starts an unsaved record, with the given number prefilled when not empty, on the "Dados" page
// with focus on the name.
void TfrmContatosDB::Novo(const QString& numero)
{
    guard(QStringLiteral("Erro no instante antes de inserir contato.\r\nErro: "), [&] {
        ficha_ = NovaFichaContato(ListaContatos(), numero);
        Mostra();
        MostraPagina(0);
        edits.value(QStringLiteral("NOME"))->setFocus();
    });
}

// Coleta fills ficha_, then VerificaSalvarContato rejects invalid data with its own message. Write
// errors get a heading of their own. After the write, Mostra clears the change flag and an open
// phone-book list is refreshed. False means nothing was saved.
bool TfrmContatosDB::Salvar()
{
    return guard(QString(), [this] {
        Coleta();
        VerificaSalvarContato(ficha_, ListaContatos(), LeitorAgendaAtual());
        try {
            GravaFichaContato(ficha_);
        } catch (const VekError& e) {
            throw VekError(QStringLiteral("Erro ao salvar o contato.\r\n") + e.message());
        }
        codigos_ = CodigosContatosVisiveis(LeitorAgendaAtual());
        Mostra();
        if (TfrmAgendaDB* a = AgendaAberta(); a && a->isVisible())
            a->Refresh();
    });
}

// Reloads the stored record. A new record gives way to the first visible contact, or to a fresh
// empty one when there is none.
void TfrmContatosDB::Cancelar()
{
    if (ficha_.CodigoOriginal >= 0)
        Posiciona(ficha_.CodigoOriginal);
    else if (!codigos_.isEmpty())
        Posiciona(codigos_.first());
    else
        Novo(QString());
}

// Needs the delete right and a Yes, with No as the default answer. The position is read before
// removal, so the contact that moves into it is shown next. Example: from [3, 7, 9] deleting 9 (i
// = 2) leaves [3, 7], and qMin(2, 1) shows 7. Deleting 3 shows 7 too.
void TfrmContatosDB::Apagar()
{
    guard(QString(), [this] {
        if (ficha_.CodigoOriginal < 0) {
            Mensagens().error(QStringLiteral("Não existe nenhum registro para ser apagado"));
            btApagar->setEnabled(false);
            return;
        }
        ExigeDireito(ficha_.Particular(), AcaoApagar);
        if (Mensagens().askDefault(QStringLiteral("Deseja apagar as Informações Atuais?"), MsgKind::Confirmation,
                                   MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::No)
            != MsgButton::Yes)
            return;
        const qint32 codigo = ficha_.CodigoOriginal;
        const int i = codigos_.indexOf(codigo);
        ApagaFichaContato(codigo);
        codigos_.removeAll(codigo);
        if (codigos_.isEmpty())
            Novo(QString());
        else
            Posiciona(codigos_.value(qMin(i, int(codigos_.size()) - 1)));
    });
}

// Settles the contact first, then the attendance, with the same question for each. Yes saves, No
// discards, and any other answer stops. Gives true only when nothing is left pending.
bool TfrmContatosDB::VerificaAlteracoes()
{
    const auto pergunta = [] {
        return Mensagens().ask(QStringLiteral("Existem Alterações não Salvas!\r\nDeseja Salvá-las?"),
                               MsgKind::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    };
    if (alterado_) {
        switch (pergunta()) {
        case MsgButton::Yes:
            if (!Salvar())
                return false;
            break;
        case MsgButton::No:
            Cancelar();
            break;
        default:
            return false;
        }
    }
    if (atendimentoAlterado_) {
        switch (pergunta()) {
        case MsgButton::Yes:
            if (!SalvaAtendimento())
                return false;
            break;
        case MsgButton::No:
            DescartaAtendimento();
            break;
        default:
            return false;
        }
    }
    return true;
}

// The flag lets PaginaMostrada accept this switch without the checks a user switch gets.
void TfrmContatosDB::MostraPagina(int pagina)
{
    trocandoPagina_ = true;
    paginas->setCurrentIndex(pagina);
    trocandoPagina_ = false;
}

// A switch needs a code, pending changes settled, and for "Atendimento" a stored contact.
bool TfrmContatosDB::PodeTrocarPagina(int pagina)
{
    if (edits.value(QStringLiteral("CODIGO"))->text().isEmpty())
        return false;
    if (!VerificaAlteracoes())
        return false;
    // Attendances are filed under a stored contact.
    return pagina != 1 || ficha_.CodigoOriginal >= 0;
}

// Handles every tab change. Putting back a refused tab emits currentChanged again with
// paginaAtual_, which the first test ignores, so there is no loop. Focus goes to the first
// attendance field or to the name.
void TfrmContatosDB::PaginaMostrada(int pagina)
{
    if (pagina == paginaAtual_)
        return;
    if (!trocandoPagina_ && !PodeTrocarPagina(pagina)) {
        paginas->setCurrentIndex(paginaAtual_);
        return;
    }
    paginaAtual_ = pagina;
    if (pagina == 1) {
        AtualizaAtendimentos();
        AbreAtendimentoMaisRecente();
    }
    AtualizaBotoes();
    if (isVisible())
        (pagina == 1 ? static_cast<QWidget*>(cbCampos[4]) : edits.value(QStringLiteral("NOME")))->setFocus();
}

// An emptied code returns to the one on entry. The typed code is checked for a repeat with the
// typed name and main phone.
void TfrmContatosDB::VerificaCodigoEditado()
{
    QLineEdit* ed = edits.value(QStringLiteral("CODIGO"));
    if (ed->text().isEmpty() && !codigoAoEntrar_.isEmpty())
        ed->setText(codigoAoEntrar_);
    if (ed->text().isEmpty() || ed->text() == codigoVerificado_)
        return;
    // Taken before asking: the question takes the focus, which ends the editing again.
    codigoVerificado_ = ed->text();
    guard(QStringLiteral("Erro ao verificar se código já existe.\r\nErro: "), [&] {
        TFichaContato f = ficha_;
        for (const char* coluna : {"CODIGO", "NOME", "DDD_PRINCIPAL", "TEL_PRINCIPAL"})
            f.Colunas.insert(QString::fromLatin1(coluna), edits.value(QString::fromLatin1(coluna))->text());
        VerificaCodigoRepetido(f, ListaContatos(), LeitorAgendaAtual());
        // After Yes the contact saved is the one holding the code.
        ficha_.CodigoOriginal = f.CodigoOriginal;
        const QString codigo = f.Texto("CODIGO");
        if (codigo != ed->text()) {
            ed->setText(codigo);
            codigoVerificado_ = codigo;
            Alterou();
        }
    });
}

// Notes the code on focus-in, so leaving the field unchanged triggers no check.
bool TfrmContatosDB::eventFilter(QObject* o, QEvent* e)
{
    if (o == edits.value(QStringLiteral("CODIGO")) && e->type() == QEvent::FocusIn)
        codigoAoEntrar_ = codigoVerificado_ = edits.value(QStringLiteral("CODIGO"))->text();
    if (o == gradeAtendimentos && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            AbreAtendimentoSelecionado();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Fills the city and state only while the city is empty and both parts of the main phone are
// typed. Example: DDD "11" and phone "33334444" look up "1133334444". A found place fills both
// controls and marks the record changed.
void TfrmContatosDB::PreencheLocalidade()
{
    if (preenchendo_ || !edits.value(QStringLiteral("CIDADE"))->text().trimmed().isEmpty())
        return;
    const QString ddd = edits.value(QStringLiteral("DDD_PRINCIPAL"))->text().trimmed();
    const QString tel = edits.value(QStringLiteral("TEL_PRINCIPAL"))->text().trimmed();
    if (ddd.isEmpty() || tel.isEmpty() || !LocalidadeDoNumero)
        return;
    std::shared_ptr<const TLocalidade> l;
    try {
        l = LocalidadeDoNumero(ddd + tel);
    } catch (const VekError&) {
        return;   // a number not in the register: the city stays to be typed
    }
    if (!l)
        return;
    edits.value(QStringLiteral("CIDADE"))->setText(l->Nome.trimmed());
    cbEstado->setCurrentText(l->Estado.trimmed());
    Alterou();
}

// Steps from the current contact's place in codigos_, clamped to the list. A record not in it
// starts at the first. Example: [3, 7, 9] at 7 with +1 gives 9, and with -3 gives index -2, held
// at 0, so 3.
void TfrmContatosDB::Navega(int passo)
{
    if (codigos_.isEmpty() || !VerificaAlteracoes())
        return;
    const int i = codigos_.indexOf(ficha_.CodigoOriginal);
    Posiciona(codigos_.value(qBound(0, i < 0 ? 0 : i + passo, int(codigos_.size()) - 1)));
}

// Only fields 1 to 6 are used, and field 4 goes to the "Dados" combo and to both of its captions.
// Each combo is refilled behind a blank first choice, and the text already there is kept even when
// it is no longer a choice.
void TfrmContatosDB::AtualizaCamposEditContato()
{
    guard(QStringLiteral("Erro ao carregar os campos personalizados.\r\nErro: "), [this] {
        for (const TCampoContato& c : CamposContato()) {
            if (c.Campo < 1 || c.Campo > 6)
                continue;
            QComboBox* cb = c.Campo == 4 ? cbCampo4 : cbCampos[c.Campo - 1];
            const QString atual = cb->currentText();
            cb->clear();
            cb->addItem(QString());
            cb->addItems(c.Itens);
            cb->setCurrentText(atual);
            (c.Campo == 4 ? lbCampo4 : lbCampos[c.Campo - 1])->setText(c.Titulo);
            if (c.Campo == 4)
                lbCampo4Atendimento->setText(c.Titulo);
        }
    });
}

// The list is emptied first and stays empty for an unsaved contact. After the reload the open
// attendance is selected again if the filter kept it.
void TfrmContatosDB::AtualizaAtendimentos()
{
    gradeAtendimentos->setRowCount(0);
    if (ficha_.CodigoOriginal < 0)
        return;
    guard(QStringLiteral("Erro ao atualizar lista de atendimentos.\r\nErro: "), [this] {
        const QList<TAtendimento> lista = AtendimentosContato(ficha_.CodigoOriginal, FiltroAtendimentos());
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        for (const TAtendimento& a : lista) {
            const int l = gradeAtendimentos->rowCount();
            gradeAtendimentos->insertRow(l);
            gradeAtendimentos->setItem(l, 0, new QTableWidgetItem(QString::number(a.CODIGO)));
            gradeAtendimentos->setItem(l, 1, new QTableWidgetItem(a.TITULO));
            gradeAtendimentos->setItem(l, 2, new QTableWidgetItem(a.DATA.toString(QStringLiteral("dd/MM/yyyy"))));
            gradeAtendimentos->setItem(l, 3, new QTableWidgetItem(a.HORA.toString(QStringLiteral("hh:mm:ss"))));
        }
    });
    SelecionaNaLista(atendimento_.CODIGO);
    AtualizaBotoes();
}

// A code of 0 never matches, so it clears the selection; a match keeps the current column.
void TfrmContatosDB::SelecionaNaLista(qint32 Codigo)
{
    for (int l = 0; l < gradeAtendimentos->rowCount(); ++l)
        if (Codigo != 0 && gradeAtendimentos->item(l, 0)->text().toInt() == Codigo) {
            gradeAtendimentos->setCurrentCell(l, gradeAtendimentos->currentColumn() < 0 ? 0 : gradeAtendimentos->currentColumn());
            return;
        }
    gradeAtendimentos->setCurrentCell(-1, -1);
}

// Opens the top row only when the fields hold no attendance and nothing is being typed.
void TfrmContatosDB::AbreAtendimentoMaisRecente()
{
    // A change being typed stays; the list is newest first.
    if (atendimentoAlterado_ || novoAtendimento_ || atendimento_.CODIGO != 0 || gradeAtendimentos->rowCount() == 0)
        return;
    AbreAtendimento(gradeAtendimentos->item(0, 0)->text().toInt());
}

// The selected row's code first, else the open attendance's; 0 means nothing to delete.
qint32 TfrmContatosDB::AtendimentoParaApagar() const
{
    const int l = gradeAtendimentos->currentRow();
    if (const QTableWidgetItem* item = l < 0 ? nullptr : gradeAtendimentos->item(l, 0))
        return item->text().toInt();
    return atendimento_.CODIGO;
}

// Builds the list filter from the four filter edits. Code and subject are passed as typed.
TFiltroAtendimentos TfrmContatosDB::FiltroAtendimentos()
{
    TFiltroAtendimentos f;
    f.Codigo = edFiltroCodigo->text();
    f.Assunto = edFiltroAssunto->text();
    // A date or time that is none is cleared (the check says why) and does not filter.
    for (auto [edit, tipo, nome] : {std::tuple{edFiltroData, 1, "Data"}, std::tuple{edFiltroHora, 2, "Hora"}}) {
        QString valor = edit->text().trimmed();
        if (!valor.isEmpty() && !ValidaCampoMsg(QString::fromLatin1(nome), valor, tipo, 0, true))
            valor.clear();
        edit->setText(valor);
    }
    if (!edFiltroData->text().isEmpty()) {
        const QString t = edFiltroData->text();
        // A two-digit year parses into the 1900s, so dates before 1950 move a century. Example:
        // "05/03/49" gives 1949, then 2049, while "05/03/50" stays 1950.
        f.Data = QDate::fromString(t, t.size() > 8 ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"));
        if (f.Data.isValid() && t.size() <= 8 && f.Data.year() < 1950)
            f.Data = f.Data.addYears(100);
    }
    if (!edFiltroHora->text().isEmpty()) {
        const QString t = edFiltroHora->text();
        // Up to 5 characters is read as hours and minutes, longer as including seconds.
        f.Hora = QTime::fromString(t, t.size() > 5 ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"));
    }
    return f;
}

// Searches the contact's unfiltered attendances, so an entry hidden by the filter still opens.
// Fields are filled with preenchendo_ set and both change flags are cleared. False when the code
// is not among them.
bool TfrmContatosDB::AbreAtendimento(qint32 codigo)
{
    for (const TAtendimento& a : AtendimentosContato(ficha_.CodigoOriginal)) {
        if (a.CODIGO != codigo)
            continue;
        atendimento_ = a;
        preenchendo_ = true;
        cbCampos[4]->setCurrentText(a.ATENDEDOR);
        cbCampos[0]->setCurrentText(a.CAMPO1);
        cbCampos[1]->setCurrentText(a.CAMPO2);
        cbCampos[2]->setCurrentText(a.CAMPO3);
        cbCampos[5]->setCurrentText(a.TITULO);
        mmDescricao->setPlainText(a.DESCRICAO);
        preenchendo_ = false;
        atendimentoAlterado_ = false;
        novoAtendimento_ = false;
        MostraQuandoAtendimento();
        SelecionaNaLista(a.CODIGO);
        AtualizaBotoes();
        return true;
    }
    return false;
}

// The empty attendance keeps the current contact's code, so Mostra does not clear it again for the
// same contact.
void TfrmContatosDB::LimpaCamposAtendimento()
{
    atendimento_ = TAtendimento();
    atendimento_.COD_CONTATO = ficha_.CodigoOriginal;
    preenchendo_ = true;
    for (int i : {0, 1, 2, 4, 5})
        cbCampos[i]->setCurrentText(QString());
    mmDescricao->clear();
    preenchendo_ = false;
    atendimentoAlterado_ = false;
    novoAtendimento_ = false;
    MostraQuandoAtendimento();
    AtualizaBotoes();
}

// Code 0, the unsaved state, shows an empty code.
void TfrmContatosDB::MostraQuandoAtendimento()
{
    edDataAtendimento->setText(atendimento_.DATA.toString(QStringLiteral("dd/MM/yyyy")));
    edHoraAtendimento->setText(atendimento_.HORA.toString(QStringLiteral("hh:mm:ss")));
    edCodigoAtendimentoAtual->setText(atendimento_.CODIGO != 0 ? QString::number(atendimento_.CODIGO) : QString());
}

// Stamps the current clock time, cut to whole seconds to match the "hh:mm:ss" shown and listed.
void TfrmContatosDB::DataHoraDoNovoAtendimento()
{
    const QDateTime agora = Clock::now();
    atendimento_.DATA = agora.date();
    atendimento_.HORA = QTime(agora.time().hour(), agora.time().minute(), agora.time().second());
    MostraQuandoAtendimento();
}

// Clears the fields, marks them as a new attendance and dates it now.
void TfrmContatosDB::NovoAtendimento()
{
    LimpaCamposAtendimento();
    novoAtendimento_ = true;
    DataHoraDoNovoAtendimento();
    // Nothing of the list is chosen: "Apagar" has nothing to delete until it is saved.
    gradeAtendimentos->setCurrentCell(-1, -1);
    AtualizaBotoes();
    cbCampos[4]->setFocus();
}

// Reopens the stored attendance when there is one that still exists. Otherwise it clears the
// fields and opens the newest.
void TfrmContatosDB::DescartaAtendimento()
{
    if (atendimento_.CODIGO != 0 && AbreAtendimento(atendimento_.CODIGO))
        return;
    LimpaCamposAtendimento();
    SelecionaNaLista(0);
    AbreAtendimentoMaisRecente();
}

// Any user edit of an attendance field comes here.
void TfrmContatosDB::AlterouAtendimento()
{
    if (preenchendo_)
        return;
    // An attendance on file goes into edit only with the contact's delete
    // right; what the refused edit put in the fields goes.
    if (atendimento_.CODIGO != 0 && !atendimentoAlterado_
        && !guard(QString(), [this] { ExigeDireito(ficha_.Particular(), AcaoApagar); })) {
        AbreAtendimento(atendimento_.CODIGO);
        return;
    }
    // Typing into empty fields starts a new attendance, dated as "&Novo" dates it.
    if (atendimento_.CODIGO == 0 && !novoAtendimento_ && !atendimentoAlterado_)
        DataHoraDoNovoAtendimento();
    atendimentoAlterado_ = true;
    AtualizaBotoes();
}

// The open attendance again does nothing; another one opens only after pending changes are
// settled.
void TfrmContatosDB::AbreAtendimentoSelecionado()
{
    const int l = gradeAtendimentos->currentRow();
    const QTableWidgetItem* item = l < 0 ? nullptr : gradeAtendimentos->item(l, 0);
    if (!item)
        return;
    const qint32 codigo = item->text().toInt();
    if (codigo != atendimento_.CODIGO && VerificaAlteracoes())
        AbreAtendimento(codigo);
}

// Needs a stored contact. The fields are copied over the open attendance, so its code and date
// carry over, before ::SalvaAtendimento, the free function, not this member. The list is then
// reloaded and the attendance reopened, which clears the change flags.
bool TfrmContatosDB::SalvaAtendimento()
{
    return guard(QStringLiteral("Erro ao salvar o atendimento.\r\nErro: "), [this] {
        if (ficha_.CodigoOriginal < 0)
            throw VekError(QStringLiteral("Salve o contato antes de registrar um atendimento."));
        TAtendimento a = atendimento_;
        a.COD_CONTATO = ficha_.CodigoOriginal;
        a.ATENDEDOR = cbCampos[4]->currentText();
        a.CAMPO1 = cbCampos[0]->currentText();
        a.CAMPO2 = cbCampos[1]->currentText();
        a.CAMPO3 = cbCampos[2]->currentText();
        a.TITULO = cbCampos[5]->currentText();
        a.DESCRICAO = mmDescricao->toPlainText();
        ::SalvaAtendimento(a);
        AtualizaAtendimentos();
        AbreAtendimento(a.CODIGO);
    });
}

// Deletes the selected or open attendance after checking the delete right. The fields are cleared
// only when they held it, and the newest one left is then opened.
void TfrmContatosDB::ApagaAtendimentoAtual()
{
    guard(QStringLiteral("Erro ao apagar o atendimento.\r\nErro: "), [this] {
        const qint32 codigo = AtendimentoParaApagar();
        if (codigo == 0) {
            Mensagens().error(QStringLiteral("Não existe nenhum registro para ser apagado"));
            btApagar->setEnabled(false);
            return;
        }
        ExigeDireito(ficha_.Particular(), AcaoApagar);
        ApagaAtendimento(codigo);
        if (atendimento_.CODIGO == codigo)
            LimpaCamposAtendimento();
        AtualizaAtendimentos();
        AbreAtendimentoMaisRecente();
    });
}

// Closing is refused while changes stay unsettled. An open phone-book list is refreshed so it
// shows what was saved.
void TfrmContatosDB::closeEvent(QCloseEvent* e)
{
    if (!VerificaAlteracoes()) {
        e->ignore();
        return;
    }
    if (TfrmAgendaDB* a = AgendaAberta(); a && a->isVisible())
        a->Refresh();
    QWidget::closeEvent(e);
}

// Opens the editor, creating it when needed. A code of -1 starts a new contact with the terminal's
// external number when one is available. A code of -2 shows the window as it is, with no unsaved
// check. Any other code moves to that contact. Either open right is enough.
void MostraContato(int codigo, bool atendimentos)
{
    guard(QStringLiteral("Erro no show da tela dos contatos.\r\nErro: "), [&] {
        if (!VerificaPermissao(DireitoContatosParticulares, AcaoAbrir) && !VerificaPermissao(DireitoRegistrosComuns, AcaoAbrir))
            NegaAcao();
        if (!editorContatos)
            editorContatos = new TfrmContatosDB;
        TfrmContatosDB* f = editorContatos;
        if (codigo != -2 && !f->VerificaAlteracoes())
            return;
        f->MostraPagina(atendimentos ? 1 : 0);
        // Fields named since the last opening show their names.
        f->AtualizaCamposEditContato();
        if (codigo == -1) {
            const auto& pega = Servicos().Terminal.PegaNumeroExterno;
            f->Novo(pega ? pega().trimmed() : QString());
        } else if (codigo != -2) {
            if (!f->Posiciona(codigo))
                Mensagens().inform(QStringLiteral("Contato não encontrado."));
        } else if (f->Ficha().CodigoOriginal < 0 && !f->Alterado()) {
            const QList<qint32> c = CodigosContatosVisiveis(LeitorAgendaAtual());
            if (c.isEmpty())
                f->Novo(QString());
            else
                f->Posiciona(c.first());
        }
        if (f->isVisible()) {
            f->raise();
            f->activateWindow();
        } else {
            // Over the phone book the list waits until the contact is done.
            const TfrmAgendaDB* agenda = AgendaAberta();
            // Opened over a visible phone-book list, the editor is modal to the whole application.
            f->setWindowModality(agenda && agenda->isVisible() ? Qt::ApplicationModal : Qt::NonModal);
            f->show();
        }
    });
}

// True while the visible editor holds changes or a record not yet stored.
bool ContatoEmEdicao()
{
    const TfrmContatosDB* f = editorContatos;
    return f && f->isVisible() && (f->Alterado() || f->Ficha().CodigoOriginal < 0);
}

// Null when no editor exists.
TfrmContatosDB* ContatosAberto()
{
    return editorContatos;
}
