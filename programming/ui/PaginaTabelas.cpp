/*
 * Holds two table pages. TPaginaTabelas shows blocked operators, special numbers, blocked
 * prefixes, private codes and logical numbering as grids. TPaginaEACallBack does the same for
 * automatic forwarding and call back. Each grid has an "Editar" button whose dialog works on an
 * edit object built from C.Pabx and C.Edicao when it is clicked. Each page's Mostra rebuilds its
 * rows from the working copy; most lists stop at their first empty or end-marker entry.
 */
#include "programming/ui/PaginaTabelas.h"

#include "core/util/Util.h"
#include "platform/ErrorGuard.h"
#include "programming/extcommands/CodigoParticular.h"
#include "programming/extcommands/EdicaoCallBack.h"
#include "programming/extcommands/NumeracaoLogica.h"
#include "programming/extcommands/EdicaoEncAutomatico.h"
#include "programming/extcommands/EdicaoLista.h"
#include "programming/ui/FrmEdicaoTabela.h"
#include "programming/ui/FrmNumeracaoLogica.h"
#include "programming/ui/FrmPlanoNumeracao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A one-based, two-digit row prefix: row 0 gives "01 - " and row 11 gives "12 - ".
QString OrdemTabela(int Linha) { return QStringLiteral("%1 - ").arg(Linha + 1, 2, 10, QLatin1Char('0')); }

// One column of a table, with its caption and its dialog's button.
QGroupBox* ColunaTabela(QWidget* Pai, const char* Nome, const QString& Titulo, QTableWidget* Grade, QPushButton* Editar)
{
    // The grid and button are reparented into the box, and the button is left-aligned under the
    // grid.
    auto* g = new QGroupBox(Titulo.trimmed(), Pai);
    g->setObjectName(QString::fromLatin1(Nome));
    auto* v = new QVBoxLayout(g);
    Grade->setParent(g);
    Editar->setParent(g);
    v->addWidget(Grade);
    v->addWidget(Editar, 0, Qt::AlignLeft);
    return g;
}

}

TPaginaTabelas::TPaginaTabelas(TContextoComandos& C, bool& Preenchimento, QWidget* parent)
    : TPaginaProgramacao(C, Preenchimento, parent)
{
    QGroupBox* gpbTabelas = Grupo("gpbTabelas", QStringLiteral(" Tabelas "));
    // A single column with an empty caption: each row is one prefixed text.
    stgOperadorasBloqueadas = Grade("stgOperadorasBloqueadas", {QString()});
    stgNumerosEspeciais = Grade("stgNumerosEspeciais", {QString()});
    stgPrefixos = Grade("stgPrefixos", {QString()});
    QPushButton* btnEditarOperadora = BotaoDialogo("btnEditarOperadora", QStringLiteral("Editar"));
    QPushButton* btnEditarNumEsp = BotaoDialogo("btnEditarNumEsp", QStringLiteral("Editar"));
    QPushButton* btnEditarPrefixos = BotaoDialogo("btnEditarPrefixos", QStringLiteral("Editar"));
    auto liga = [this](QPushButton* Botao, QTableWidget* Grade,
                       TEdicaoLista (*Abre)(const TRPabx&, const TRProgramacoes&)) {
        LigaDialogo(Botao, Grade, [this, Abre] {
            AbreTabela(TabelaLista(std::make_shared<TEdicaoLista>(Abre(this->C.Pabx, this->C.Edicao)), this->C), this);
        });
    };
    liga(btnEditarOperadora, stgOperadorasBloqueadas, &TEdicaoLista::Operadoras);
    liga(btnEditarNumEsp, stgNumerosEspeciais, &TEdicaoLista::NumerosEspeciais);
    liga(btnEditarPrefixos, stgPrefixos, &TEdicaoLista::Prefixos);
    auto* h = new QHBoxLayout(gpbTabelas);
    QGroupBox* operadoras = ColunaTabela(gpbTabelas, "gpbOperadorasBloqueadas", QStringLiteral("Operadoras Bloqueadas"),
                                   stgOperadorasBloqueadas,
                                   btnEditarOperadora);
    // The box title is dropped and the same text goes in as a label above the grid, at position 0
    // of the column's layout.
    operadoras->setTitle(QString());
    auto* lb = new QLabel(QStringLiteral("Operadoras Bloqueadas"), operadoras);
    lb->setObjectName(QStringLiteral("lbOperadorasBloqueadas"));
    static_cast<QVBoxLayout*>(operadoras->layout())->insertWidget(0, lb);
    h->addWidget(operadoras);
    h->addWidget(ColunaTabela(gpbTabelas, "gpbNumerosEspeciais", QStringLiteral("Números Especiais"), stgNumerosEspeciais,
                        btnEditarNumEsp));
    h->addWidget(ColunaTabela(gpbTabelas, "gpbPrefixos", QStringLiteral("Prefixos Bloqueados"), stgPrefixos,
                        btnEditarPrefixos));

    // Private codes and logical numbering.
    stgUsuarios = Grade("stgUsuarios", {QStringLiteral("Cod"), QStringLiteral("Nome"), QStringLiteral("Senha")});
    stgUsuarios->setColumnWidth(0, 40);
    stgUsuarios->setColumnWidth(1, 140);
    QPushButton* btnEditarUsuarios = BotaoDialogo("btnEditarUsuarios", QStringLiteral("Editar"));
    btnEditarUsuarios->setToolTip(QStringLiteral("Configura as senhas particulares da central"));
    LigaDialogo(btnEditarUsuarios, stgUsuarios, [this] {
        // A fresh edit object is loaded from the working copy on each open.
        auto tabela = std::make_shared<TEdicaoCodigoParticular>();
        tabela->Inicia(this->C.Edicao);
        AbreTabela(TabelaCodigoParticular(tabela, this->C), this);
    });
    QGroupBox* usuarios =
        ColunaTabela(this, "gpbUsuarios", QStringLiteral("Código Particular"), stgUsuarios, btnEditarUsuarios);
    usuarios->setTitle(QString());
    static_cast<QVBoxLayout*>(usuarios->layout())
        ->insertWidget(0, Rotulo(QStringLiteral("Código Particular"), usuarios, "lbUsuarios"));

    stgNumeracao = Grade("stgNumeracao", {QStringLiteral("Num Fixo"), QStringLiteral("Num Log"), QStringLiteral("Central")});
    stgNumeracao->setColumnWidth(0, 70);
    stgNumeracao->setColumnWidth(1, 100);
    QPushButton* btnEditarNumeracao = BotaoDialogo("btnEditarNumeracao", QStringLiteral("Editar"));
    btnEditarNumeracao->setToolTip(QStringLiteral("Configura numeração lógica da central"));
    LigaDialogo(btnEditarNumeracao, stgNumeracao, [this] { MostraTelaNumLogica(this->C, this); });
    QPushButton* btnProgAuto = BotaoDialogo("btnProgAuto", QStringLiteral("Plano Automático"));
    btnProgAuto->setToolTip(QStringLiteral("Gerar plano de numeração automático."));
    LigaDialogo(btnProgAuto, nullptr, [this] { MostraTelaPlanoAutomatico(this->C, this); });
    QGroupBox* numeracao =
        ColunaTabela(this, "gpbNumeracao", QStringLiteral(" Numeração Lógica "), stgNumeracao, btnEditarNumeracao);
    auto* botoesNumeracao = new QHBoxLayout;
    // Both buttons are reparented and placed side by side in one row under the grid.
    btnEditarNumeracao->setParent(numeracao);
    btnProgAuto->setParent(numeracao);
    botoesNumeracao->addWidget(btnEditarNumeracao);
    botoesNumeracao->addWidget(btnProgAuto);
    botoesNumeracao->addStretch();
    static_cast<QVBoxLayout*>(numeracao->layout())->addLayout(botoesNumeracao);

    auto* baixo = new QHBoxLayout;
    // The private-code column takes three parts of the lower row's width to the numbering column's
    // two.
    baixo->addWidget(usuarios, 3);
    baixo->addWidget(numeracao, 2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(gpbTabelas);
    // Stretch 1 gives the lower row the spare height; the tables box above keeps its size.
    v->addLayout(baixo, 1);
}

void TPaginaTabelas::Mostra()
{
    const TRProgramacoes& e = C.Edicao;
    QList<QStringList> operadoras, especiais, prefixos;
    for (int i = 0; i < Pabx::Tabela; ++i) {
        const quint8 o = e.fbOperadoraBloqueada[size_t(i)];
        // The operator list ends at the first 0 or 255.
        if (o == 0 || o == 255)
            break;
        operadoras << QStringList{OrdemTabela(i) + NomeOperadora(o)};
    }
    // Numbers and prefixes end at the first empty entry, so entries after an empty slot are not
    // shown.
    for (int i = 0; i < Pabx::Tabela && !e.fsNumerosEspeciais[size_t(i)].isEmpty(); ++i)
        especiais << QStringList{OrdemTabela(i) + e.fsNumerosEspeciais[size_t(i)].texto()};
    for (int i = 0; i < Pabx::Tabela && !e.fsPrefixos[size_t(i)].isEmpty(); ++i)
        prefixos << QStringList{OrdemTabela(i) + e.fsPrefixos[size_t(i)].texto()};
    PreencheGrade(stgOperadorasBloqueadas, operadoras);
    PreencheGrade(stgNumerosEspeciais, especiais);
    PreencheGrade(stgPrefixos, prefixos);
    PreencheGrade(stgUsuarios, GradeCodigoParticular(C.Edicao));
    MostraNumeracaoLogica();
}

void TPaginaTabelas::MostraNumeracaoLogica()
{
    guard(QStringLiteral("Erro ao iniciar programação de numeração lógica.\r\nErro: "), [&] {
        // Rebuilt from both the PBX and the working copy, inside its own guard with its own
        // message.
        QList<QStringList> numeracao = GradeNumeracaoLogica(C.Pabx, C.Edicao);
        if (!numeracao.isEmpty())
            numeracao.removeFirst();   // the titles are the grid's captions
        PreencheGrade(stgNumeracao, numeracao);
    });
}

TPaginaEACallBack::TPaginaEACallBack(TContextoComandos& C, bool& Preenchimento, QWidget* parent)
    : TPaginaProgramacao(C, Preenchimento, parent)
{
    stgEA = Grade("stgEA", {QStringLiteral("Ramal"), QStringLiteral("Número")});
    stgEA->setColumnWidth(0, 70);
    stgCallBack = Grade("stgCallBack", {QStringLiteral("Número"), QStringLiteral("Operadora"), QStringLiteral("Tipo")});
    stgCallBack->setColumnWidth(0, 150);
    stgCallBack->setColumnWidth(1, 90);
    QPushButton* btnEditarEA = BotaoDialogo("btnEditarEA", QStringLiteral("Editar"));
    QPushButton* btnEditarCall = BotaoDialogo("btnEditarCall", QStringLiteral("Editar"));
    LigaDialogo(btnEditarEA, stgEA, [this] {
        AbreTabela(TabelaEncAutomatico(std::make_shared<TEdicaoEncAutomatico>(this->C.Pabx, this->C.Edicao), this->C), this);
    });
    LigaDialogo(btnEditarCall, stgCallBack, [this] {
        AbreTabela(TabelaCallBack(std::make_shared<TEdicaoCallBack>(this->C.Pabx, this->C.Edicao), this->C), this);
    });
    auto* h = new QHBoxLayout(this);
    h->addWidget(ColunaTabela(this, "gpbEA", QStringLiteral(" Encaminhamento Automático "), stgEA,
                        btnEditarEA));
    h->addWidget(ColunaTabela(this, "gpbCallBack", QStringLiteral(" Call Back/Block/Open "), stgCallBack,
                        btnEditarCall));
}

void TPaginaEACallBack::Mostra()
{
    const TRProgramacoes& e = C.Edicao;
    // Maps stored extension indices to their flexible numbers in the forwarding rows.
    const TNumeracao n = C.Numeracao();
    QList<QStringList> ea, cb;
    guard(QStringLiteral("Erro ao mostrar programações de enc. automatico.\r\nErro: "), [&] {
        for (int i = 0; i < Pabx::Tabela; ++i) {
            const quint16 r = e.fwEncARamal[size_t(i)];
            // The list ends at the first extension value above 0xFEFF or whose high byte is 0xF0.
            // For example, 0xF012 stops the list, while 0x0105 is shown through RamalFlexivel.
            if (r > 0xFEFF || (r >> 8) == 0xF0)
                break;
            ea << QStringList{QStringLiteral("%1 - %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(n.RamalFlexivel(r)),
                              e.fsEncANumero[size_t(i)].texto()};
        }
    });
    guard(QStringLiteral("Erro ao mostrar programações de call back.\r\nErro: "), [&] {
        // Each loop has its own guard and message, and the grids are filled after both. The
        // call-back list ends at the first type 255; type 0 shows "DDD", 1 shows "Local", and any
        // other type is left blank.
        for (int i = 0; i < Pabx::Tabela && e.fbCallTipo[size_t(i)] != 255; ++i) {
            const quint8 tipo = e.fbCallTipo[size_t(i)];
            cb << QStringList{OrdemTabela(i) + e.fsCallNumero[size_t(i)].texto(), NomeOperadora(e.fbCallOperadora[size_t(i)]),
                              tipo == 0   ? QStringLiteral("DDD")
                              : tipo == 1 ? QStringLiteral("Local")
                                          : QString()};
        }
    });
    PreencheGrade(stgEA, ea);
    PreencheGrade(stgCallBack, cb);
}
