/*
 * Tests the event reports. AplicaRamalTagRelatorio turns typed text into the extension or tag
 * filter fields, and MontaSQLRelEventos builds the condition and order and holds a restricted user
 * to their own extension. The database fixture creates a TVek, points the global Vek at it for the
 * report code, and clears it again at TearDown. It then inserts seven events, which are rendered
 * as a list, a chart by event kind and per-tag statistics.
 */
#include "BancoTeste.h"
#include "ChamadasTeste.h"
#include "core/db/Esquema.h"
#include "core/state/Vek.h"
#include "platform/VekError.h"
#include "records/events/Eventos.h"
#include "reports/ExportaRelatorio.h"
#include "reports/RelatoriosEventos.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Six of the seven fixture events fall on this day and one on the next; the report context's date
// is 11/12/2024.
const QDate DiaEventos(2024, 12, 10);

TEvento evento(int tipo, quint16 ramal, quint16 ramala, const QString& numero, qint32 rfid, QTime hora,
               QDate data = DiaEventos)
{
    TEvento e;
    e.TIPO = quint8(tipo);
    e.RAMAL = ramal;
    e.RAMALA = ramala;
    e.NUMERO = numero;
    e.RFID = rfid;
    e.DATA = data;
    e.HORA = hora;
    return e;
}

TContextoRelEventos contextoEventos(bool todos = true, quint16 ramal = 0xFFFF)
{
    return TContextoRelEventos{QDate(2024, 12, 11), todos, ramal};
}

} // namespace

// fisico maps "201" to index 1, "299" to 99 and any other text to 0xFFFF; valido accepts indices
// below 32, so 99 is refused. The filter is prefilled with 7 and 9 to show that every case
// overwrites both fields. A refused extension clears the filter. Text that is not an extension,
// such as "12345", becomes a tag, an empty text is accepted with no filter, and "12*" is refused.
TEST(RelatoriosEventos, RamalOuTagDigitados)
{
    const auto fisico = [](const QString& t) -> quint16 { return t == "201" ? 1 : t == "299" ? 99 : 0xFFFF; };
    const auto valido = [](quint16 i) { return i < 32; };
    struct Caso {
        const char* texto;
        bool aceito;
        bool somente;
        quint16 ramal;
        qint32 tag;
    };
    const Caso casos[] = {
        {"201", true, true, 1, 0},           // an extension of the PBX
        {"299", false, false, 0xFFFF, 0},    // an extension the PBX does not have: no filter
        {"12345", true, true, 0xFFFF, 12345}, // no extension: a tag
        {"", true, false, 0xFFFF, 0},
        {"12*", false, false, 0xFFFF, 0},
    };
    for (const Caso& c : casos) {
        TRConfEventos f;
        f.ExibirSomenteRamal = true;
        f.ExibirRamal = 7;
        f.ExibirTag = 9;
        EXPECT_EQ(AplicaRamalTagRelatorio(f, QString::fromUtf8(c.texto), fisico, valido), c.aceito) << c.texto;
        EXPECT_EQ(f.ExibirSomenteRamal, c.somente) << c.texto;
        EXPECT_EQ(f.ExibirRamal, c.ramal) << c.texto;
        EXPECT_EQ(f.ExibirTag, c.tag) << c.texto;
    }
}

// Without the restriction, the condition still begins with " WHERE ", and the default order puts
// the newest first.
TEST(RelatoriosEventos, UsuarioRestritoSoTemOProprioRamal)
{
    TRConfEventos f;
    f.ExibirSomenteRamal = false;
    const TSqlRelEventos livre = MontaSQLRelEventos(f, contextoEventos());
    EXPECT_FALSE(livre.Condicao.contains("RAMAL ="));
    EXPECT_TRUE(livre.Condicao.startsWith(" WHERE "));
    EXPECT_EQ(livre.Ordem, QStringLiteral(" ORDER BY DATA DESC,HORA DESC"));

    // Whatever the shared filter holds (another extension, a tag), the own extension only.
    f.ExibirSomenteRamal = true;
    f.ExibirRamal = 3;
    f.ExibirTag = 77;
    f.OrdemCrescente = true;
    const TSqlRelEventos r = MontaSQLRelEventos(f, contextoEventos(false, 9));
    EXPECT_TRUE(r.Condicao.contains("( RAMAL = ")) << r.Condicao.toStdString();
    EXPECT_FALSE(r.Condicao.contains("RFID"));
    QList<QVariant> valores = r.Valores.values();
    // The user's own extension 9 is bound twice, and neither ExibirRamal 3 nor tag 77 appears,
    // with OrdemCrescente switching the order to ASC.
    EXPECT_EQ(valores.count(QVariant(9)), 2);
    EXPECT_FALSE(valores.contains(QVariant(3)));
    EXPECT_EQ(r.Ordem, QStringLiteral(" ORDER BY DATA ASC,HORA ASC"));
    // No extension at all: refused rather than everybody's events.
    EXPECT_THROW(MontaSQLRelEventos(f, contextoEventos(false, 0xFFFF)), VekError);
}

class RelatoriosEventosBanco : public BancoParam {
protected:
    // The fixture's events give tag 700 three accesses: at 08:00 and 07:00 on the 10th, and at
    // 09:00 on the 11th by RAMALA 3. Tag 500 gets one access. The rest are one event each of kinds
    // 6, 8 and 7, with RFID 0.
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        vek = std::make_unique<TVek>(ini.filePath(QStringLiteral("Vek.ini")), QStringList{});
        Vek = vek.get();
        Vek->ConfEventos.ExibirNomesAg = false;
        AtualizaTabelasBanco();
        AtualizaTabelaEventos();
        std::vector<TEvento> eventos = {
            evento(3, 1, 2, "5555", 700, QTime(8, 0)),
            evento(3, 1, 3, "5555", 700, QTime(9, 0), DiaEventos.addDays(1)),
            evento(3, 1, 2, "5555", 500, QTime(10, 0)),
            evento(3, 1, 2, "5555", 700, QTime(7, 0)),
            evento(6, 4, 65535, "1", 0, QTime(11, 0)),
            evento(8, 2, 5, "0", 0, QTime(12, 0)),
            evento(7, 1, 1, "1", 0, QTime(13, 0)),
        };
        InsereEventos(eventos);
    }
    // Vek is cleared after the base teardown, so it does not point at the TVek once the fixture
    // destroys it.
    void TearDown() override
    {
        BancoParam::TearDown();
        Vek = nullptr;
    }
    QTemporaryDir ini, dir;
    std::unique_ptr<TVek> vek;
};
VEK_NOS_DOIS_MOTORES(RelatoriosEventosBanco);

// With ExibirPeriodo 2, all seven events fit on one page. The event of the 11th comes before the
// ones of the 10th.
TEST_P(RelatoriosEventosBanco, ListaComAsRegrasDeImpressao)
{
    TRConfEventos f;
    f.ExibirPeriodo = 2;
    const QString pdf = dir.filePath("eventos.pdf");
    EXPECT_EQ(ExportaRelatorio(RelEventos(MontaSQLRelEventos(f, contextoEventos())), TFormatoExportacao::Pdf, pdf,
                               QDateTime(QDate(2024, 12, 11), QTime(9, 0))),
              1);
    const QString t = TextoPdfSimples(pdf);
    EXPECT_TRUE(t.contains("Relatório de Eventos")) << t.toStdString();
    EXPECT_TRUE(t.contains("Tipo No Ramal Autorizado por Número/Código Data Hora"));
    EXPECT_TRUE(t.contains("Ligado 10/12/2024 11:00:00")) << t.toStdString();   // alarm, NUMERO 1
    EXPECT_TRUE(t.contains("Fechadura02"));                                        // lock 2
    EXPECT_TRUE(t.contains("Erro 10/12/2024 12:00:00"));
    EXPECT_TRUE(t.contains("Correto 10/12/2024 13:00:00"));
    EXPECT_TRUE(t.contains("Total: 07 Eventos"));
    // Newest first.
    EXPECT_LT(t.indexOf("11/12/2024"), t.indexOf("10/12/2024"));
}

// Kinds 3, 6, 7 and 8 are present, giving four slices that add up to 7. Kind 3 has 4 events, and
// 4/7 prints as 57,1%.
TEST_P(RelatoriosEventosBanco, GraficoUmaFatiaPorTipoPresente)
{
    TRConfEventos f;
    f.ExibirPeriodo = 2;
    const TGrafico g = GraficoEventos(MontaSQLRelEventos(f, contextoEventos()));
    ASSERT_EQ(g.Pontos.size(), 4);
    double total = 0;
    for (const TPontoGrafico& p : g.Pontos)
        total += p.Valor;
    EXPECT_EQ(total, 7);
    EXPECT_EQ(g.Pontos[0].Valor, 4);   // kind 3 first, the access events
    const QString pdf = dir.filePath("grafico.pdf");
    ExportaRelatorio(RelGraficoEventos(g), TFormatoExportacao::Pdf, pdf, QDateTime(QDate(2024, 12, 11), QTime(9, 0)));
    const QString t = TextoPdfSimples(pdf);
    EXPECT_TRUE(t.contains("Gráfico Comparativo de Eventos")) << t.toStdString();
    EXPECT_TRUE(t.contains("57,1%"));
}

// Each tag is one line starting after a newline with an optional blank. Tag 700, with three
// accesses, comes before tag 500, with one, and the RFID 0 events add no tag line, giving 02.
TEST_P(RelatoriosEventosBanco, TagsUmaVezCadaMaisAcessosPrimeiroComOUltimoAcesso)
{
    const QString pdf = dir.filePath("tags.pdf");
    EXPECT_EQ(ExportaRelatorio(RelEstatisticaTags(), TFormatoExportacao::Pdf, pdf, QDateTime(QDate(2024, 12, 11), QTime(9, 0))),
              1);
    const QString t = TextoPdfSimples(pdf);
    EXPECT_TRUE(t.contains("Relatório de Acessos por TAG")) << t.toStdString();
    EXPECT_TRUE(t.contains("TAG No Ramal Apto/Tag/Usuário Número/Código Último Acesso Hora Total"));
    const qsizetype t700 = t.indexOf(QRegularExpression("\\n ?700 "));
    const qsizetype t500 = t.indexOf(QRegularExpression("\\n ?500 "));
    ASSERT_GE(t700, 0) << t.toStdString();
    ASSERT_GE(t500, 0);
    EXPECT_LT(t700, t500);
    EXPECT_EQ(t.count(QRegularExpression("\\n ?700 ")), 1);
    // Tag 700's latest access is the one of the 11th, at 09:00, by extension index 3.
    const QString linha700 = t.mid(t700 + 1, t.indexOf('\n', t700 + 1) - t700 - 1);
    EXPECT_TRUE(linha700.contains("11/12/2024 09:00:00 3")) << linha700.toStdString();
    EXPECT_TRUE(t.contains("Total: 02 Tags"));
}
