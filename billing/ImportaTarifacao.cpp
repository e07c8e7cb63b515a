/*
 * Parses a tariff-update text file and merges it into the database inside one transaction.
 * ImportaTarifacao reads every line into memory, then Importacao walks them with a small state
 * machine: the line after [ATUALIZACAO] gives the file's date, [OPERADORAS] opens a list in which
 * each carrier line is followed by its tariff lines up to [FIM_TRF], [FIM_OPE] closes that list,
 * and [FERIADOS] to [FIM_FER] lists the holidays. Each carrier line sets operadora_, under which
 * the tariff lines after it are filed. Only a file that reaches the holiday list stamps the date
 * and commits.
 */
#include "billing/ImportaTarifacao.h"
#include "billing/ArquivoTexto.h"
#include "core/db/NovoCodigo.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/util/Util.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QLocale>
#include <cmath>

namespace {

const QString FormatoDataImportacao = QStringLiteral("dd/MM/yyyy");

// One parsed tariff line; an invalid QDate or QTime means the field was blank, which adds no
// condition to the lookup and stores NULL on insert.
struct LinhaTarifa {
    QString descricao;
    int tipo = 0, categoria = 0, degrau = 0, sistema = 0;
    QString prefixo;
    QDate dataIni, dataFim;
    QTime horaIni, horaFim;
    bool segSexta = false, sabado = false, domingo = false;
    double valor = 0;
};

// Holds references to the lines and the progress window, so both must outlive it; n_ is shared by
// the loop, by leData, which advances it past the date line, and by erro for its messages.
class Importacao {
public:
    Importacao(const QStringList& linhas, const JanelaProgresso& progresso) : linhas_(linhas), progresso_(progresso) {}

    void executa()
    {
        // Every insert and update below runs inside this transaction, and commit is called only at
        // the very end, so a throw anywhere before it skips the commit.
        Transaction t;
        // States: 0 before [ATUALIZACAO], 1 waiting for [OPERADORAS], 2 expecting a carrier or
        // [FIM_OPE], 3 reading that carrier's tariffs, 4 waiting for [FERIADOS], 5 reading
        // holidays, 6 done, which ends the loop.
        int estado = 0;
        for (n_ = 0; n_ < linhas_.size() && estado != 6; ++n_) {
            const QString& l = linhas_[n_];
            switch (estado) {
            case 0:
                // Markers must equal the whole line; a line with a trailing space or another case
                // is not a marker, so it is skipped in the waiting states and parsed as data in
                // states 2, 3 and 5.
                if (l == QLatin1String("[ATUALIZACAO]")) {
                    // leData moves n_ onto the date line, so the loop's ++n_ then steps past it.
                    leData();
                    estado = 1;
                }
                break;
            case 1:
                if (l == QLatin1String("[OPERADORAS]"))
                    estado = 2;
                break;
            case 2:
                if (l == QLatin1String("[FIM_OPE]")) {
                    estado = 4;
                } else {
                    // In state 2 every line other than [FIM_OPE] is taken as a carrier line.
                    operadora(l);
                    estado = 3;
                }
                break;
            case 3:
                // [FIM_TRF] returns to state 2, so the next line is another carrier or [FIM_OPE].
                if (l == QLatin1String("[FIM_TRF]"))
                    estado = 2;
                else
                    tarifa(l);
                break;
            case 4:
                if (l == QLatin1String("[FERIADOS]"))
                    estado = 5;
                break;
            case 5:
                if (l == QLatin1String("[FIM_FER]"))
                    estado = 6;
                else
                    feriado(l);
                break;
            default:
                break;
            }
            // The percentage counts lines passed: after the 50th of 200 lines, (49 + 1) * 100 /
            // 200 shows 25.
            progresso_.mostra(QStringLiteral("Aguarde. Atualizando ..."), int((n_ + 1) * 100 / linhas_.size()));
        }
        // With no [ATUALIZACAO] line nothing was written, and returning here skips the commit.
        if (estado == 0)
            return;
        // A file cut short (a broken download) would stamp its date with its
        // carriers half there; only the closing marker of the holidays may be missing.
        if (estado < 5)
            throw VekError(QStringLiteral("O arquivo termina antes da lista de feriados: está incompleto."));
        // Stamps every TARIFACAO row, then commits, so the stamp and the merged rows land
        // together.
        TXQuery q(QStringLiteral("UPDATE TARIFACAO SET ATUALIZACAO = :data"));
        q.bind(QStringLiteral("data"), data_);
        q.exec();
        t.commit();
    }

private:
    [[noreturn]] void erro(const QString& texto) const
    {
        throw VekError(QStringLiteral("Linha %1: %2").arg(n_ + 1).arg(texto));
    }

    QDate data(const QString& texto, const char* campo) const
    {
        // Trimmed, then parsed strictly; a malformed date throws with the field's name and the raw
        // text.
        const QDate d = QDate::fromString(texto.trimmed(), FormatoDataImportacao);
        if (!d.isValid())
            erro(QStringLiteral("%1 inválida: \"%2\".").arg(QString::fromUtf8(campo), texto));
        return d;
    }
    QTime hora(const QString& texto, const char* campo) const
    {
        // Tries hours, minutes and seconds first, then hours and minutes alone; "08:30" parses
        // with zero seconds.
        QTime h = QTime::fromString(texto.trimmed(), QStringLiteral("HH:mm:ss"));
        if (!h.isValid())
            h = QTime::fromString(texto.trimmed(), QStringLiteral("HH:mm"));
        if (!h.isValid())
            erro(QStringLiteral("%1 inválida: \"%2\".").arg(QString::fromUtf8(campo), texto));
        return h;
    }
    int inteiro(const QString& texto, const char* campo, int maximo) const
    {
        int v = 0;
        // Rejects text ParaInteiro cannot parse and any value above maximo, such as 256 against a
        // limit of 255.
        if (!ArquivoTexto::ParaInteiro(texto.trimmed(), v) || v > maximo)
            erro(QStringLiteral("%1 inválido: \"%2\".").arg(QString::fromUtf8(campo), texto));
        return v;
    }
    bool logico(const QString& texto, const char* campo) const
    {
        // Matched without regard to case after trimming, so " true " is accepted; anything else,
        // blank included, throws.
        const QString t = texto.trimmed().toUpper();
        if (t == QLatin1String("TRUE"))
            return true;
        if (t == QLatin1String("FALSE"))
            return false;
        erro(QStringLiteral("%1 deve ser TRUE ou FALSE: \"%2\".").arg(QString::fromUtf8(campo), texto));
    }
    double valor(const QString& texto) const
    {
        bool ok = false;
        // Tries the user's locale first, then the C locale with commas turned into dots, so both
        // "1,25" and "1.25" are read as 1.25. Group separators are refused by both, so "1.250,00"
        // fails either way.
        QLocale local;
        local.setNumberOptions(QLocale::RejectGroupSeparator);
        double v = local.toDouble(texto.trimmed(), &ok);
        if (!ok) {
            QLocale c = QLocale::c();
            c.setNumberOptions(QLocale::RejectGroupSeparator);
            v = c.toDouble(QString(texto.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
        }
        // Values that are negative, infinite or NaN throw as well.
        if (!ok || !std::isfinite(v) || v < 0)
            erro(QStringLiteral("Valor inválido: \"%1\".").arg(texto));
        return v;
    }

    // Date line: characters 6 to 15. The user's "Não" to importing a file no
    // newer than the tables ends the import as a failure does.
    void leData()
    {
        // Moves n_ onto the date line; a file that ends right after [ATUALIZACAO] throws.
        if (++n_ >= linhas_.size())
            erro(QStringLiteral("falta a data da atualização."));
        data_ = data(linhas_[n_].mid(5, 10), "Data da atualização");
        TXQuery q(QStringLiteral("SELECT ATUALIZACAO FROM TARIFACAO"));
        q.open();
        // Asks only when a stamp is stored and is not older than the file, equal dates included;
        // an empty table or a NULL stamp imports without asking.
        if (!q.eof() && !q.field(0).isNull() && q.field(0).asDate() >= data_) {
            const MsgButton r = Mensagens().askDefault(
                QStringLiteral("O sistema de tarifação já está atualizado.\r\nDeseja atualizar mesmo assim?"),
                MsgKind::Confirmation, MsgButton::Yes | MsgButton::No, MsgButton::No);
            if (r != MsgButton::Yes)
                throw VekError(QStringLiteral("Operação Cancelada"));
        }
    }

    void operadora(const QString& linha)
    {
        QStringList f;
        // The carrier's fields, code;name;state, begin at index 10 of the line.
        SeparaTexto(linha.mid(10), QLatin1Char(';'), f);
        if (f.size() < 3)
            erro(QStringLiteral("a operadora precisa de código, nome e estado."));
        const int cod = inteiro(f[0], "Código da operadora", 32767);
        TXQuery q(QStringLiteral("SELECT CODIGO FROM OPERADORAS WHERE COD_OPE = :cod ORDER BY CODIGO"));
        q.bind(QStringLiteral("cod"), cod);
        q.open();
        // A carrier whose COD_OPE is already stored is reused as it is, with its name and state
        // left unchanged; when several rows share the code, the lowest CODIGO is taken.
        if (!q.eof()) {
            operadora_ = q.field(0).asInteger();
            return;
        }
        // A new carrier takes the next code of OPERADORAS, with its name cut to 40 characters and
        // its state to 2.
        operadora_ = NovoCodigo(QStringLiteral("OPERADORAS"));
        TXQuery i(QStringLiteral("INSERT INTO OPERADORAS (CODIGO, NOME, COD_OPE, ESTADO) VALUES (:c, :nome, :cod, :uf)"));
        i.bind(QStringLiteral("c"), operadora_).bind(QStringLiteral("nome"), f[1].left(40));
        i.bind(QStringLiteral("cod"), cod).bind(QStringLiteral("uf"), f[2].trimmed().left(2));
        i.exec();
    }

    LinhaTarifa leTarifa(const QString& linha) const
    {
        QStringList f;
        SeparaTexto(linha, QLatin1Char(';'), f);
        // Fields in order: description, Tipo, Categoria, Degrau, Sistema, prefix, start and end
        // date, start and end time, the three day flags and the value. Any field past the
        // fourteenth is ignored.
        if (f.size() < 14)
            erro(QStringLiteral("a tarifa tem %1 campos; são 14.").arg(f.size()));
        LinhaTarifa t;
        t.descricao = f[0].left(60);
        t.tipo = inteiro(f[1], "Tipo", 255);
        t.categoria = inteiro(f[2], "Categoria", 255);
        t.degrau = inteiro(f[3], "Degrau", 255);
        t.sistema = inteiro(f[4], "Sistema", 255);
        t.prefixo = f[5].trimmed();
        if (t.prefixo.size() > 20)
            erro(QStringLiteral("Prefixo longo demais: \"%1\".").arg(f[5]));
        // Only an exactly empty field counts as blank; a field of spaces reaches data() or hora()
        // and fails once trimmed.
        if (!f[6].isEmpty())
            t.dataIni = data(f[6], "Data inicial");
        if (!f[7].isEmpty())
            t.dataFim = data(f[7], "Data final");
        if (!f[8].isEmpty())
            t.horaIni = hora(f[8], "Hora inicial");
        if (!f[9].isEmpty())
            t.horaFim = hora(f[9], "Hora final");
        t.segSexta = logico(f[10], "SEG_SEXTA");
        t.sabado = logico(f[11], "SABADO");
        t.domingo = logico(f[12], "DOMINGO");
        t.valor = valor(f[13]);
        return t;
    }

    void tarifa(const QString& linha)
    {
        const LinhaTarifa t = leTarifa(linha);
        // Looks for a row with the same carrier and key fields. Conditions and binds are added
        // under the same tests, so each placeholder in the SQL gets a value.
        QString sql = QStringLiteral("SELECT CODIGO FROM TARIFASOPE WHERE OPERADORA = :ope AND TIPO = :tipo AND "
                                     "CATEGORIA = :cat AND DEGRAU = :deg AND SISTEMA = :sis");
        if (!t.prefixo.isEmpty())
            sql += QStringLiteral(" AND PREFIXO = :pre");
        if (t.dataIni.isValid())
            sql += QStringLiteral(" AND DATA_INI = :dini");
        if (t.dataFim.isValid())
            sql += QStringLiteral(" AND DATA_FIM = :dfim");
        if (t.horaIni.isValid())
            sql += QStringLiteral(" AND HORA_INI = :hini");
        if (t.horaFim.isValid())
            sql += QStringLiteral(" AND HORA_FIM = :hfim");
        sql += QStringLiteral(" AND SEG_SEXTA = :seg AND SABADO = :sab AND DOMINGO = :dom ORDER BY CODIGO");
        TXQuery q(sql);
        q.bind(QStringLiteral("ope"), operadora_).bind(QStringLiteral("tipo"), t.tipo);
        q.bind(QStringLiteral("cat"), t.categoria).bind(QStringLiteral("deg"), t.degrau);
        q.bind(QStringLiteral("sis"), t.sistema);
        if (!t.prefixo.isEmpty())
            q.bind(QStringLiteral("pre"), t.prefixo);
        if (t.dataIni.isValid())
            q.bind(QStringLiteral("dini"), t.dataIni);
        if (t.dataFim.isValid())
            q.bind(QStringLiteral("dfim"), t.dataFim);
        if (t.horaIni.isValid())
            q.bind(QStringLiteral("hini"), t.horaIni);
        if (t.horaFim.isValid())
            q.bind(QStringLiteral("hfim"), t.horaFim);
        q.bind(QStringLiteral("seg"), t.segSexta).bind(QStringLiteral("sab"), t.sabado);
        q.bind(QStringLiteral("dom"), t.domingo);
        q.open();
        // The first match by CODIGO gets only the new description and value, since its key fields
        // already match.
        if (!q.eof()) {
            TXQuery u(QStringLiteral("UPDATE TARIFASOPE SET DESCRICAO = :d, VALOR = :v WHERE CODIGO = :c"));
            u.bind(QStringLiteral("d"), t.descricao).bind(QStringLiteral("v"), t.valor);
            u.bind(QStringLiteral("c"), q.field(0).asInteger());
            u.exec();
            return;
        }
        // A new row takes RAMAL 65535, TRONCO 255 and DESATIVADA false, because the file has no
        // such fields.
        TXQuery i(QStringLiteral(
            "INSERT INTO TARIFASOPE (CODIGO, OPERADORA, DESCRICAO, TIPO, CATEGORIA, DEGRAU, SISTEMA, PREFIXO, "
            "SEG_SEXTA, SABADO, DOMINGO, VALOR, RAMAL, TRONCO, DESATIVADA, DATA_INI, DATA_FIM, HORA_INI, HORA_FIM) "
            "VALUES (:c, :ope, :d, :tipo, :cat, :deg, :sis, :pre, :seg, :sab, :dom, :v, 65535, 255, FALSE, :dini, "
            ":dfim, :hini, :hfim)"));
        i.bind(QStringLiteral("c"), NovoCodigo(QStringLiteral("TARIFASOPE")));
        i.bind(QStringLiteral("ope"), operadora_).bind(QStringLiteral("d"), t.descricao);
        i.bind(QStringLiteral("tipo"), t.tipo).bind(QStringLiteral("cat"), t.categoria);
        i.bind(QStringLiteral("deg"), t.degrau).bind(QStringLiteral("sis"), t.sistema);
        // A blank prefix is stored as an empty string, unlike blank dates and times, which go in
        // as NULL.
        i.bind(QStringLiteral("pre"), t.prefixo).bind(QStringLiteral("seg"), t.segSexta);
        i.bind(QStringLiteral("sab"), t.sabado).bind(QStringLiteral("dom"), t.domingo);
        i.bind(QStringLiteral("v"), t.valor);
        // An invalid date or time is bound as a typed null QVariant.
        i.bind(QStringLiteral("dini"), t.dataIni.isValid() ? QVariant(t.dataIni) : QVariant(QMetaType(QMetaType::QDate)));
        i.bind(QStringLiteral("dfim"), t.dataFim.isValid() ? QVariant(t.dataFim) : QVariant(QMetaType(QMetaType::QDate)));
        i.bind(QStringLiteral("hini"), t.horaIni.isValid() ? QVariant(t.horaIni) : QVariant(QMetaType(QMetaType::QTime)));
        i.bind(QStringLiteral("hfim"), t.horaFim.isValid() ? QVariant(t.horaFim) : QVariant(QMetaType(QMetaType::QTime)));
        i.exec();
    }

    // The line is date;description. A date already in FERIADOS is left alone, its description
    // included; the description may be absent and is cut to 60 characters.
    void feriado(const QString& linha)
    {
        QStringList f;
        SeparaTexto(linha, QLatin1Char(';'), f);
        if (f.isEmpty())
            erro(QStringLiteral("feriado sem data."));
        const QDate d = data(f[0], "Data do feriado");
        TXQuery q(QStringLiteral("SELECT DATA FROM FERIADOS WHERE DATA = :d"));
        q.bind(QStringLiteral("d"), d);
        q.open();
        if (!q.eof())
            return;
        TXQuery i(QStringLiteral("INSERT INTO FERIADOS (DATA, DESCRICAO) VALUES (:d, :desc)"));
        i.bind(QStringLiteral("d"), d).bind(QStringLiteral("desc"), f.value(1).left(60));
        i.exec();
    }

    // References to the caller's objects; ImportaTarifacao keeps both alive for the whole run.
    const QStringList& linhas_;
    const JanelaProgresso& progresso_;
    qsizetype n_ = 0;
    QDate data_;
    // Stays -1 until the first carrier line; tariff lines are read only in state 3, which is
    // reached only through a carrier line.
    int operadora_ = -1;
};

} // namespace

void ImportaTarifacao(const QString& arquivo, const JanelaProgresso& progresso)
{
    // Closes the progress window whenever the function exits, by return or by throw.
    struct Fecha {
        const JanelaProgresso& p;
        ~Fecha() { p.fecha(); }
    } fecha{progresso};
    try {
        QStringList linhas;
        // The whole file is read before the database is touched; returning true keeps the reading
        // going.
        ArquivoTexto::LeLinhas(arquivo, [&linhas](const QString& l) {
            linhas << l;
            return true;
        });
        Importacao(linhas, progresso).executa();
    } catch (const std::exception& e) {
        throw VekError(QStringLiteral("Erro ao importar tarifação.\r\nErro: ") + QString::fromUtf8(e.what()));
    }
}

bool ImportaTarifacaoComAviso(const QString& arquivo, const JanelaProgresso& progresso)
{
    try {
        ImportaTarifacao(arquivo, progresso);
        return true;
    } catch (const VekError& e) {
        // Only VekError is caught here, the type into which ImportaTarifacao turns its failures.
        Mensagens().inform(e.message());
        return false;
    }
}
