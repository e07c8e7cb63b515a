// A billing clerk's report: Relatórios › Tarifação › Custo por Ramal with
// costs of millions and a long locality name, saved from its preview as PDF,
// text and spreadsheet, and saved again over the PDF on a disk that fills up.
#include "Jornada.h"
#include "SalvaPrevia.h"
#include "LimiteDeArquivo.h"

#include "calls/Chamadas.h"
#include "core/db/XQuery.h"
#include "reports/ui/FrmPreviewRelatorio.h"
#include "reports/ui/FrmRelChamParametros.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTime>

namespace {

const QString Longa = QStringLiteral("São Sebastião da Grama do Norte - SP");

QString textoDe(const QString& Programa, const QStringList& Argumentos)
{
    QProcess p;
    p.start(Programa, Argumentos);
    p.waitForFinished(60000);
    // pdftotext lays columns out with runs of blanks: one is enough to compare.
    return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\x{00A0}]+")),
                                                                QStringLiteral(" "));
}

QByteArray conteudo(const QString& Arquivo)
{
    QFile f(Arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(Jornada, CustoPorRamalComValoresGrandesSaiInteiroEUmaGravacaoQueFalhaGuardaOArquivoAnterior)
{
    const QDate hoje = QDate::currentDate();
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([&] {
        AtualizaTabelaChamadas();
        TXQuery q(QStringLiteral(
            "INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,DESCRICAO,TRONCO,RAMAL,RAMALA,USUARIO,OPERADORA,DDD,NUMERO,"
            "DESTINO,SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO,TEM_VOZ,SUB_SISTEMA) VALUES (:c,1,1,'x',0,:r,65535,65535,0,"
            "21,:n,:destino,255,:d,:h,600,2,:custo,FALSE,2)"));
        const struct {
            int ramal;
            const char* numero;
            QString destino;
            double custo;
        } chamadas[] = {
            {0, "02133334444", QStringLiteral("Porto Simulado - RJ"), 4199.96},
            {0, "01121999998888", Longa, 112281.99},
            {1, "0015551234567", Longa, 9999999.99},
        };
        int codigo = 0;
        for (const auto& c : chamadas)
            q.bind("c", ++codigo).bind("r", c.ramal).bind("n", QString::fromLatin1(c.numero)).bind("destino", c.destino)
                .bind("d", hoje).bind("h", QTime(9, codigo)).bind("custo", c.custo).exec();
    }));
    ASSERT_NO_FATAL_FAILURE(Inicia());

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("custo.pdf"));
    const QString txt = pasta.filePath(QStringLiteral("custo.txt"));
    Caixas.Espera(QStringLiteral("Erro ao salvar o relatório"));
    NaJanela<TfrmRelChamParametros>([&] { Menu(QStringLiteral("menuRelTarifacaoRamal")); },
                                    [&](TfrmRelChamParametros& d) {
                                        NaJanela<TfrmPreviewRelatorio>([&] { d.btnVisualizar->click(); },
                                                                       [&](TfrmPreviewRelatorio& p) {
                                                                           SalvaPrevia(p, pdf);
                                                                           SalvaPrevia(p, txt);
                                                                           const QByteArray anterior = conteudo(pdf);
                                                                           {
                                                                               LimiteDeArquivo cheio(1024);
                                                                               SalvaPrevia(p, pdf);
                                                                           }
                                                                           EXPECT_EQ(conteudo(pdf), anterior);
                                                                           p.close();
                                                                       });
                                        d.close();
                                    });
    // The full disk was said, once; the older PDF stayed whole.
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("Erro ao salvar o relatório")), 1);
    const QString papel = textoDe(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QString corrido = textoDe(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}).simplified();
    const QString texto = QString::fromUtf8(conteudo(txt)).replace(QChar(0xA0), QLatin1Char(' '));
    for (const char* valor : {"R$ 4.199,96", "R$ 112.281,99", "R$ 9.999.999,99", "Porto Simulado - RJ"}) {
        EXPECT_TRUE(papel.contains(QString::fromUtf8(valor))) << valor << "\n" << papel.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(valor))) << valor << "\n" << texto.toStdString();
    }
    EXPECT_TRUE(corrido.contains(Longa)) << corrido.toStdString();
    EXPECT_TRUE(texto.contains(Longa)) << texto.toStdString();
    EXPECT_FALSE(papel.contains(QStringLiteral("…")));
}
