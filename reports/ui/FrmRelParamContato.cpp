/*
 * Builds the parameter dialog shared by the contact, phone, e-mail, attendance and
 * attendance-chart reports, plus the function that opens it modally. The constructor creates every
 * group and control once. Prepara then records the kind, shows only the groups that kind uses, and
 * fills the custom-field titles, their lists and the order lists through carregaCampos. Visualizar
 * gathers the controls through Opcoes, asks Contexto for who is requesting, builds the query with
 * MontaSQLRelContatos and passes it to Rotina, which by default dispatches on the kind. Prepara
 * must run before Visualizar, because the field and order lists stay empty until carregaCampos
 * fills them.
 */
#include "reports/ui/FrmRelParamContato.h"
#include "reports/ui/ControlesParametros.h"
#include "core/app/Ajuda.h"
#include "core/db/BancoDados.h"
#include "core/db/ValidaCampo.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "records/contacts/CamposContato.h"
#include "records/contacts/FichaContato.h"
#include "reports/ui/MostraRelContatos.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// The routine of each kind; any other kind produces nothing.
void rotinaContatos(const QString& tipo, const TSqlRelContatos& c, const QString& coluna)
{
    // Kind names are compared exactly, and only the chart kind uses the column argument.
    if (tipo == QStringLiteral("Agenda"))
        MostraRelAgenda(c);
    else if (tipo == QStringLiteral("Fones"))
        MostraRelContatoFones(c);
    else if (tipo == QStringLiteral("Email"))
        MostraRelAgendaEmail(c);
    else if (tipo == QStringLiteral("Atendimentos"))
        MostraRelAtendimentos(c);
    else if (tipo == QStringLiteral("AtendimentosDesc"))
        MostraRelAtendimentosDesc(c);
    else if (tipo == QStringLiteral("GrafAtendimentos"))
        MostraGraficoAtendimentos(coluna, c);
}

// The validator is parented to dono and is freed with it; QRegularExpressionValidator requires the
// whole text to match the pattern, not just part of it.
QValidator* soCaracteres(const char* padrao, QObject* dono)
{
    return new QRegularExpressionValidator(QRegularExpression(QLatin1String(padrao)), dono);
}
}

TfrmRelParamContato::TfrmRelParamContato(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRelParamContato"));
    setWindowTitle(QStringLiteral("Parâmetros - Relatório de Contatos"));
    Rotina = rotinaContatos;
    // Contexto is called again on each Visualizar, so replacing it after construction takes effect
    // at the next click.
    Contexto = [] { return ContextoRelContatosDoVek(); };
    auto edicao = [this](const char* nome, int maximo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(maximo);
        return e;
    };
    auto combo = [this](const char* nome, bool editavel) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nome));
        c->setEditable(editavel);
        return c;
    };
    auto rotulo = [this](const char* texto) { return new QLabel(QString::fromUtf8(texto), this); };

    auto* contatos = new QGroupBox(QStringLiteral(" Contatos "), this);
    auto* lc = new QGridLayout(contatos);
    cmbFiltro = combo("cmbFiltro", false);
    // The item order matters: Opcoes passes the current index as CampoFiltro, and filtroEscolhido
    // compares it with TOpcoesRelContatos::Codigo and Telefone.
    cmbFiltro->addItems({QStringLiteral("Nome"), QStringLiteral("Código"), QStringLiteral("Telefone"),
                         QStringLiteral("CPF/CNPJ"), QStringLiteral("Email"), QStringLiteral("Home Page")});
    eFiltro = edicao("eFiltro", 64);
    eEmpresa = edicao("eEmpresa", 64);
    eDDD = edicao("eDDD", 3);
    // Only digits may be typed, at most three.
    eDDD->setValidator(soCaracteres("[0-9]*", eDDD));
    lbCampo4 = rotulo("Campo4:");
    cmbCampo4 = combo("cmbCampo4", true);
    cmbPessoa = combo("cmbPessoa", false);
    // The empty first item is the cleared state that LimparCampos selects with index 0.
    cmbPessoa->addItems({QString(), QStringLiteral("Física"), QStringLiteral("Jurídica")});
    eCidade = edicao("eCidade", 32);
    cmbEstado = combo("cmbEstado", true);
    cmbEstado->addItem(QString());
    cmbEstado->addItems(EstadosContato());
    // The state box is editable, so a typed code of up to two characters is accepted as well as a
    // listed one; index 0 is the empty item.
    cmbEstado->lineEdit()->setMaxLength(2);
    ckbParticular = new QCheckBox(QStringLiteral("Somente particulares"), this);
    ckbParticular->setObjectName(QStringLiteral("ckbParticular"));
    cmbOrdem = combo("cmbOrdem", false);
    lc->addWidget(rotulo("Filtrar:"), 0, 0);
    lc->addWidget(cmbFiltro, 0, 1);
    lc->addWidget(eFiltro, 0, 2, 1, 3);
    lc->addWidget(rotulo("Empresa:"), 1, 0);
    lc->addWidget(eEmpresa, 1, 1, 1, 2);
    lc->addWidget(rotulo("DDD:"), 1, 3);
    lc->addWidget(eDDD, 1, 4);
    lc->addWidget(lbCampo4, 2, 0);
    lc->addWidget(cmbCampo4, 2, 1, 1, 2);
    lc->addWidget(rotulo("Pessoa:"), 2, 3);
    lc->addWidget(cmbPessoa, 2, 4);
    lc->addWidget(rotulo("Cidade:"), 3, 0);
    lc->addWidget(eCidade, 3, 1, 1, 2);
    lc->addWidget(rotulo("UF: "), 3, 3);
    lc->addWidget(cmbEstado, 3, 4);
    lc->addWidget(ckbParticular, 4, 0, 1, 2);
    lc->addWidget(rotulo("Ordenar:"), 4, 3);
    lc->addWidget(cmbOrdem, 4, 4);
    lc->setColumnStretch(2, 1);

    gbAtendimentos = new QGroupBox(QStringLiteral(" Atendimentos "), this);
    auto* la = new QGridLayout(gbAtendimentos);
    // The fourth slot has no name because field 4 lives in the contact group; the loop reuses
    // lbCampo4 and cmbCampo4 for it, so carregaCampos can fill all six slots the same way.
    const char* const nomes[] = {"cmbCampo1", "cmbCampo2", "cmbCampo3", nullptr, "cmbCampo5", "cmbCampo6"};
    for (int i = 0; i < 6; ++i) {
        if (i == 3) {
            lbCampos[i] = lbCampo4;
            cmbCampos[i] = cmbCampo4;
            continue;
        }
        lbCampos[i] = new QLabel(this);
        cmbCampos[i] = combo(nomes[i], true);
        cmbCampos[i]->lineEdit()->setMaxLength(32);
    }
    eCodigo2 = edicao("eCodigo2", 6);
    eCodigo2->setValidator(soCaracteres("[0-9]*", eCodigo2));
    cmbOrdem2 = combo("cmbOrdem2", false);
    // Subject, attendant, then fields 1 to 3, two a line.
    const int ordem[] = {5, 4, 0, 1, 2};
    int n = 0;
    for (int i : ordem) {
        // n counts placed pairs: n=0 goes to row 0 columns 0–1, n=1 to row 0 columns 2–3, and n=4
        // (field 3) to row 2 columns 0–1.
        la->addWidget(lbCampos[i], n / 2, (n % 2) * 2);
        la->addWidget(cmbCampos[i], n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    // After the loop n is 5, so the code box takes row 2 columns 2–3 beside field 3, and the
    // attendance order goes to row 3.
    la->addWidget(rotulo("Cod:"), n / 2, 2);
    la->addWidget(eCodigo2, n / 2, 3);
    la->addWidget(rotulo("Ordenar:"), n / 2 + 1, 0);
    la->addWidget(cmbOrdem2, n / 2 + 1, 1);
    la->setColumnStretch(1, 1);
    la->setColumnStretch(3, 1);

    eData1 = edicao("eData1", 32);
    eData2 = edicao("eData2", 32);
    eHora1 = edicao("eHora1", 32);
    eHora2 = edicao("eHora2", 32);
    for (QLineEdit* e : {eData1, eData2})
        e->setValidator(soCaracteres("[/-9]*", e));
    for (QLineEdit* e : {eHora1, eHora2})
        e->setValidator(soCaracteres("[0-:]*", e));
    const TGrupoPeriodo gp =
        CriaGrupoPeriodo(this, {" Periodo ", "Dia Atual", "Semana Atual", "Mês Atual", "De:", "até"}, eData1, eData2);
    auto* periodo = gp.Grupo;
    auto* lp = gp.Grade;
    rbtnDia = gp.Dia, rbtnSemana = gp.Semana, rbtnMes = gp.Mes, rbtnData = gp.De;
    // The explicit range is the starting choice, and LimparCampos restores it.
    rbtnData->setChecked(true);
    lp->addWidget(rotulo("Hora:"), 2, 0);
    lp->addWidget(eHora1, 2, 1);
    lp->addWidget(rotulo("às"), 2, 2);
    lp->addWidget(eHora2, 2, 3);

    gbGrafico = new QGroupBox(QStringLiteral(" Selecione o campo para geral gráfico "), this);
    auto* lg = new QHBoxLayout(gbGrafico);
    cmbCampo = combo("cmbCampo", false);
    lg->addWidget(rotulo("Campo:"));
    lg->addWidget(cmbCampo, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    CriaBotoesParametros(this, botoes, btnVisualizar, btnLimpar, btnAjuda, btnSair);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(contatos);
    principal->addWidget(gbAtendimentos);
    principal->addWidget(periodo);
    principal->addWidget(gbGrafico);
    principal->addStretch();
    principal->addLayout(botoes);
    // gbPeriodo is kept so Prepara can show or hide the whole period group.
    gbPeriodo = periodo;

    // activated fires only on a user's choice, not on index changes made from code, so setting
    // cmbFiltro programmatically does not clear eFiltro.
    connect(cmbFiltro, &QComboBox::activated, this, [this](int i) { filtroEscolhido(i); });
    for (QLineEdit* e : {eData1, eData2})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { valida(e, QStringLiteral("Data"), 1); });
    for (QLineEdit* e : {eHora1, eHora2})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { valida(e, QStringLiteral("Hora"), 2); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { Visualizar(); });
    // The button passes true, so it clears the contact group as well as the attendance and period
    // fields.
    connect(btnLimpar, &QPushButton::clicked, this, [this] { LimparCampos(true); });
    connect(btnAjuda, &QPushButton::clicked, this,
            [] { MostraAjuda(16, [](const QUrl& u) { return QDesktopServices::openUrl(u); }); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRelParamContato::filtroEscolhido(int indice)
{
    eFiltro->clear();
    // Code and phone accept digits only; the code allows 6 characters, the phone 20, and every
    // other choice 32 characters of free text.
    const bool digitos = indice == TOpcoesRelContatos::Codigo || indice == TOpcoesRelContatos::Telefone;
    eFiltro->setMaxLength(indice == TOpcoesRelContatos::Codigo ? 6 : indice == TOpcoesRelContatos::Telefone ? 20 : 32);
    // The old validator is deleted before the new one is set, so repeated choices do not pile up
    // validators parented to eFiltro; deleting a null one does nothing.
    delete eFiltro->validator();
    eFiltro->setValidator(digitos ? soCaracteres("[0-9]*", eFiltro) : nullptr);
}

void TfrmRelParamContato::valida(QLineEdit* e, const QString& nome, int tipo)
{
    // The trimmed text is written back when ValidaCampoMsg accepts it; otherwise the field is
    // emptied instead of keeping the rejected text.
    QString v = e->text().trimmed();
    if (ValidaCampoMsg(nome, v, tipo, 0, true))
        e->setText(v);
    else
        e->clear();
}

void TfrmRelParamContato::carregaCampos()
{
    // Titles start from RotulosPadraoCampos; each stored field numbered 1 to 6 replaces the title
    // and item list of its slot, and other numbers are ignored. Example: a stored field 5 fills
    // titulos[4] and itens[4].
    TRotulosCampos titulos = RotulosPadraoCampos();
    std::array<QStringList, 6> itens;
    // With no open database, or when reading fails inside guard, titles not yet replaced keep
    // their defaults and lists not yet replaced stay empty.
    if (BancoAberto())
        guard(QStringLiteral("Erro ao carregar os campos do contato.\r\nErro: "), [&] {
            for (const TCampoContato& c : CamposContato())
                if (c.Campo >= 1 && c.Campo <= 6) {
                    titulos[c.Campo - 1] = c.Titulo.trimmed();
                    itens[c.Campo - 1] = c.Itens;
                }
        });
    for (int i = 0; i < 6; ++i) {
        lbCampos[i]->setText(titulos[i]);
        cmbCampos[i]->clear();
        // Each list starts with an empty item at index 0, which this method and LimparCampos
        // select.
        cmbCampos[i]->addItem(QString());
        cmbCampos[i]->addItems(itens[i]);
        cmbCampos[i]->setCurrentIndex(0);
    }
    cmbOrdem->clear();
    // The fifth contact order is custom field 4's title without its colon.
    cmbOrdem->addItems({QStringLiteral("Nome"), QStringLiteral("Empresa"), QStringLiteral("Cidade"),
                        QStringLiteral("Estado"), RetiraDoisPontos(titulos[3])});
    cmbOrdem->setCurrentIndex(0);
    cmbOrdem2->clear();
    cmbOrdem2->addItems({QStringLiteral("Assunto"), RetiraDoisPontos(titulos[4]), QStringLiteral("Data"),
                         QStringLiteral("Hora"), RetiraDoisPontos(titulos[0]), RetiraDoisPontos(titulos[1]),
                         RetiraDoisPontos(titulos[2])});
    // The attendance order starts with no selection, so Opcoes passes Ordem2 as -1 until one is
    // picked.
    cmbOrdem2->setCurrentIndex(-1);
    cmbCampo->clear();
    // The chart offers fields 1, 2, 3 and 5; Visualizar turns the chosen index into a column with
    // ColunaGraficoAtendimentos.
    cmbCampo->addItems({RetiraDoisPontos(titulos[0]), RetiraDoisPontos(titulos[1]), RetiraDoisPontos(titulos[2]),
                        RetiraDoisPontos(titulos[4])});
    cmbCampo->setCurrentIndex(0);
}

void TfrmRelParamContato::Prepara(const QString& Tipo)
{
    tipo_ = Tipo;
    // ocupado_ is reset so a dialog prepared again for another kind is not left busy.
    ocupado_ = false;
    const bool atendimentos = Tipo == QStringLiteral("Atendimentos") || Tipo == QStringLiteral("AtendimentosDesc");
    const bool grafico = Tipo == QStringLiteral("GrafAtendimentos");
    gbAtendimentos->setVisible(atendimentos || grafico);
    gbPeriodo->setVisible(atendimentos || grafico);
    gbGrafico->setVisible(grafico);
    // The contact order applies only to the contact-list kinds; attendance kinds use cmbOrdem2
    // instead.
    cmbOrdem->setEnabled(!atendimentos && !grafico);
    setWindowTitle(atendimentos ? QStringLiteral("Parâmetros - Relatório de Atendimentos")
                   : grafico    ? QStringLiteral("Gráfico - Relatório de Atendimentos")
                                : QStringLiteral("Parâmetros - Relatório de Contatos"));
    carregaCampos();
    adjustSize();
    // adjustSize fits the visible groups, then the width is kept at 520 or more and the height set
    // to the hint, so hiding groups shrinks the window.
    resize(qMax(width(), 520), sizeHint().height());
    eFiltro->setFocus();
}

TOpcoesRelContatos TfrmRelParamContato::Opcoes() const
{
    TOpcoesRelContatos o;
    // The filter choice and both orders are passed as indices, not texts.
    o.CampoFiltro = cmbFiltro->currentIndex();
    o.Filtro = eFiltro->text();
    o.Empresa = eEmpresa->text();
    o.DDD = eDDD->text();
    o.Campo4 = cmbCampo4->currentText();
    o.Pessoa = cmbPessoa->currentText();
    o.Cidade = eCidade->text();
    o.Estado = cmbEstado->currentText();
    o.SomenteParticulares = ckbParticular->isChecked();
    o.Ordem = cmbOrdem->currentIndex();
    // Field 4 is taken from cmbCampo4 above, so slot 3 is skipped here.
    o.Campo1 = cmbCampos[0]->currentText();
    o.Campo2 = cmbCampos[1]->currentText();
    o.Campo3 = cmbCampos[2]->currentText();
    o.Campo5 = cmbCampos[4]->currentText();
    o.Campo6 = cmbCampos[5]->currentText();
    o.CodigoAtendimento = eCodigo2->text();
    o.Ordem2 = cmbOrdem2->currentIndex();
    // If no period button is checked the result is De, the same as the explicit range.
    o.Periodo = rbtnDia->isChecked()      ? TOpcoesRelContatos::Dia
                : rbtnSemana->isChecked() ? TOpcoesRelContatos::Semana
                : rbtnMes->isChecked()    ? TOpcoesRelContatos::Mes
                                          : TOpcoesRelContatos::De;
    o.DataDe = eData1->text();
    o.DataAte = eData2->text();
    o.HoraDe = eHora1->text();
    o.HoraAte = eHora2->text();
    return o;
}

void TfrmRelParamContato::LimparCampos(bool Tudo)
{
    if (Tudo) {
        for (QLineEdit* e : {eFiltro, eEmpresa, eDDD, eCidade})
            e->clear();
        for (QComboBox* c : {cmbEstado, cmbCampo4, cmbPessoa})
            c->setCurrentIndex(0);
        // When index 0 is already current, setCurrentIndex does not replace text typed into an
        // editable box, so the edit text is emptied explicitly.
        cmbEstado->setEditText(QString());
        cmbCampo4->setEditText(QString());
        ckbParticular->setChecked(false);
    }
    // Slot 3 (field 4) is not in this list; it is cleared only with Tudo, as part of the contact
    // group.
    for (int i : {5, 0, 1, 2, 4}) {
        cmbCampos[i]->setCurrentIndex(0);
        cmbCampos[i]->setEditText(QString());
    }
    cmbOrdem2->setCurrentIndex(-1);
    for (QLineEdit* e : {eData1, eData2, eHora1, eHora2})
        e->clear();
    rbtnData->setChecked(true);
}

void TfrmRelParamContato::Visualizar()
{
    // ocupado_ ignores a second click while a report is still being produced.
    if (ocupado_)
        return;
    ocupado_ = true;
    GuardaComRecusa(QStringLiteral("Erro ao Visualizar o Relatório.\r\nErro: "), [&] {
        // The query is built inside the guard, so failures from Opcoes, Contexto or
        // MontaSQLRelContatos are shown with the same message as report errors.
        const TSqlRelContatos consulta = MontaSQLRelContatos(Opcoes(), Contexto(), tipo_);
        if (Rotina)
            Rotina(tipo_, consulta, ColunaGraficoAtendimentos(cmbCampo->currentIndex()));
    });
    ocupado_ = false;
}

void MostraParametrosRelContatos(const QString& Tipo)
{
    // Parented to the active window and destroyed when this returns, so nothing carries over
    // between openings.
    TfrmRelParamContato d(QApplication::activeWindow());
    d.Prepara(Tipo);
    d.exec();
}
