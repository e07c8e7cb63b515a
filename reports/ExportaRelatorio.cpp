/*
 * Writes a report to a file in the format the caller picks. Data formats (text, CSV, HTML, RTF,
 * spreadsheet) implement TSaidaDados, and percorre drives them: an optional measuring pass, then
 * Inicio, each item, and Fim, with each pass reading a freshly opened source. Page formats (PDF,
 * PNG, SVG and the signed saved report) go through TDesenhoRelatorio: desenhoMedido reads one
 * source to fit the columns, and Desenha reads another and hands each page to a destination. Every
 * output is written to a save file or a temporary name and put in place only at the end, and every
 * failure is thrown as a VekError built by falhaGravacao.
 */
#include "reports/ExportaRelatorio.h"
#include "reports/ArquivoPaginas.h"
#include "reports/ChaveRelatorios.h"
#include "reports/DesenhoRelatorio.h"
#include "reports/GravacaoArquivo.h"
#include "reports/PaginasRelatorio.h"
#include "platform/VekError.h"
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QHash>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTextStream>
#include <xlsxwriter.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

namespace {

// Builds the message every write failure here carries: the file name in quotes, a line break, then
// the reason.
QString falhaGravacao(const QString& arquivo, const QString& motivo)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\".\r\n%2").arg(arquivo, motivo);
}

// The data formats see the report as rows: the column captions, then each
// item as it comes.
class TSaidaDados {
public:
    // Calls come in a fixed order: Medida for every item only when Mede answers true, then Inicio
    // once, Item for every item, and Fim once.
    virtual ~TSaidaDados() = default;
    virtual void Inicio(const TLayoutRelatorio& Layout) = 0;
    virtual void Item(const TParteRelatorio& Item) = 0;
    virtual void Fim() = 0;
    // A format of fixed columns reads the data once before, to size them.
    virtual bool Mede() const { return false; }
    virtual void Medida(const TParteRelatorio&) {}
};

// The report's source is opened once per pass, so the measuring pass and the writing pass each
// start at the first item. One item object is reused for both loops.
void percorre(const TRelatorio& r, TSaidaDados& saida)
{
    TParteRelatorio item;
    if (saida.Mede()) {
        // This source is destroyed at the end of the if block, before the writing source is
        // opened.
        const std::unique_ptr<TFonteRelatorio> fonte = r.AbreFonte();
        while (fonte->Proximo(item))
            saida.Medida(item);
    }
    // The widths measured above fit these items only as far as this second source yields the same
    // items.
    const std::unique_ptr<TFonteRelatorio> fonte = r.AbreFonte();
    saida.Inicio(r.Layout);
    while (fonte->Proximo(item))
        saida.Item(item);
    saida.Fim();
}

// A text file written whole or not at all.
class TArquivoTexto {
public:
    // Members are built in declaration order, so saida_ wraps an already constructed QSaveFile. A
    // failed open throws before any text is written.
    explicit TArquivoTexto(const QString& arquivo) : arquivo_(arquivo), saida_(arquivo_)
    {
        if (!arquivo_.open(QIODevice::WriteOnly))
            throw VekError(falhaGravacao(arquivo, arquivo_.errorString()));
        s_.setDevice(&saida_);
        // Always UTF-8, whatever the system locale.
        s_.setEncoding(QStringConverter::Utf8);
    }
    QTextStream& s() { return s_; }
    // Flushes the stream into saida_ before ConcluiGravacao, or buffered text would be missing
    // from the file. A QSaveFile destroyed without being committed leaves any older file
    // untouched.
    void Confirma()
    {
        s_.flush();
        const QString motivo = ConcluiGravacao(arquivo_, saida_);
        if (!motivo.isEmpty())
            throw VekError(falhaGravacao(arquivo_.fileName(), motivo));
    }

private:
    QSaveFile arquivo_;
    TEscritaInteira saida_;
    QTextStream s_;
};

class TSaidaTexto : public TSaidaDados {
public:
    explicit TSaidaTexto(const QString& arquivo) : f_(arquivo) {}
    // Asks for the measuring pass so that Inicio knows each column's widest text.
    bool Mede() const override { return true; }
    void Medida(const TParteRelatorio& i) override
    {
        if (i.Tipo != TParteRelatorio::Detalhe)
            return;
        // Grows to the longest detail row seen, so rows with fewer texts still work. Sizes count
        // UTF-16 units.
        if (maiores_.size() < i.Textos.size())
            maiores_.resize(i.Textos.size());
        for (qsizetype c = 0; c < i.Textos.size(); ++c)
            maiores_[c] = qMax(maiores_[c], i.Textos[c].size());
    }
    void Inicio(const TLayoutRelatorio& l) override
    {
        // Each column as wide as the layout says, or as its caption or widest text.
        for (qsizetype c = 0; c < l.Colunas.size(); ++c)
            larguras_ << int(std::max({qsizetype(1), qsizetype(l.Colunas[c].Largura), l.Colunas[c].Titulo.size(),
                                   maiores_.value(c)}));
        f_.s() << l.Titulo << "\r\n\r\n";
        QStringList titulos;
        for (const TColunaRelatorio& c : l.Colunas)
            titulos << c.Titulo;
        linha(titulos);
        // Each column plus one separating space, minus the last space. Widths 5 and 3 give a rule
        // of 8 dashes, and no columns gives none.
        int total = 0;
        for (int w : larguras_)
            total += w + 1;
        f_.s() << QString(qMax(0, total - 1), QLatin1Char('-')) << "\r\n";
    }
    void Item(const TParteRelatorio& i) override
    {
        if (i.Tipo == TParteRelatorio::Detalhe) {
            linha(i.Textos);
            return;
        }
        // Band lines are printed as they are, not split into columns.
        for (const QString& t : i.Textos)
            f_.s() << t << "\r\n";
    }
    void Fim() override { f_.Confirma(); }

private:
    void linha(const QStringList& textos)
    {
        QStringList partes;
        for (int c = 0; c < larguras_.size(); ++c)
            partes << textos.value(c).leftJustified(larguras_[c]);
        // Blanks trimmed at the end only: an empty first cell keeps the columns in place.
        QString l = partes.join(QLatin1Char(' '));
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
        f_.s() << l << "\r\n";
    }
    TArquivoTexto f_;
    QList<qsizetype> maiores_;
    QList<int> larguras_;
};

// CSV as spreadsheets in Brazil read it: ";" between fields (the comma is the
// decimal mark), UTF-8 with a byte-order mark, amounts without the currency
// sign, and the group and summary lines apart from the data rows.
class TSaidaCsv : public TSaidaDados {
public:
    // The byte-order mark must be set before the first write to take effect.
    explicit TSaidaCsv(const QString& arquivo) : f_(arquivo) { f_.s().setGenerateByteOrderMark(true); }
    void Inicio(const TLayoutRelatorio& l) override
    {
        QStringList titulos;
        for (const TColunaRelatorio& c : l.Colunas) {
            titulos << c.Titulo;
            tipos_ << c.Tipo;
        }
        // A layout with no columns writes no caption line.
        if (!titulos.isEmpty())
            linha(titulos);
    }
    void Item(const TParteRelatorio& i) override
    {
        if (i.Tipo == TParteRelatorio::Detalhe) {
            QStringList campos = i.Textos;
            // For money columns, "R$ 1.234,56" parses to 1234.56, is printed in pt-BR as
            // "1.234,56", and loses the dot to give "1234,56". A text that does not parse stays as
            // printed.
            for (int c = 0; c < campos.size() && c < tipos_.size(); ++c)
                if (tipos_[c] == TTipoColuna::Moeda)
                    if (const std::optional<double> v = ValorPlanilha(TTipoColuna::Moeda, campos[c]))
                        campos[c] = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(*v, 'f', 2).remove(u'.');
            linha(campos);
            dados_ = true;
            return;
        }
        // A blank line keeps a group's or the summary's lines out of the data block.
        if (dados_)
            f_.s() << "\r\n";
        dados_ = false;
        for (const QString& t : i.Textos)
            linha(i.Tipo == TParteRelatorio::Ficha ? t.split(QLatin1Char('\t')) : QStringList{t});
        // A group header has no trailing blank line, so its rows follow directly under it. Every
        // other band ends with one.
        if (i.Tipo == TParteRelatorio::CabecalhoGrupo)
            return;
        f_.s() << "\r\n";
    }
    void Fim() override { f_.Confirma(); }

private:
    void linha(const QStringList& textos)
    {
        QStringList campos;
        for (QString t : textos) {
            // A field holding ";", a quote or a line break is quoted, with inner quotes doubled:
            // a"b becomes "a""b".
            if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n'))
                || t.contains(QLatin1Char('\r')))
                t = QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            campos << t;
        }
        f_.s() << campos.join(QLatin1Char(';')) << "\r\n";
    }
    TArquivoTexto f_;
    QList<TTipoColuna> tipos_;
    bool dados_ = false;
};

class TSaidaHtml : public TSaidaDados {
public:
    explicit TSaidaHtml(const QString& arquivo) : f_(arquivo) {}
    void Inicio(const TLayoutRelatorio& l) override
    {
        // Used both to fix the number of cells in each detail row and as the span of band rows.
        colunas_ = int(l.Colunas.size());
        QTextStream& s = f_.s();
        s << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>" << l.Titulo.toHtmlEscaped()
          << "</title></head>\n<body>\n<h1>" << l.Titulo.toHtmlEscaped() << "</h1>\n<table border=\"1\">\n<tr>";
        for (const TColunaRelatorio& c : l.Colunas) {
            s << "<th";
            if (!c.Dica.isEmpty())
                s << " title=\"" << c.Dica.toHtmlEscaped() << "\"";
            s << ">" << c.Titulo.toHtmlEscaped() << "</th>";
        }
        s << "</tr>\n";
    }
    void Item(const TParteRelatorio& i) override
    {
        QTextStream& s = f_.s();
        if (i.Tipo == TParteRelatorio::Detalhe) {
            s << "<tr>";
            // Every detail row gets exactly colunas_ cells: short rows are padded with empty cells
            // and extra texts are dropped.
            for (int c = 0; c < colunas_; ++c)
                s << "<td>" << i.Textos.value(c).toHtmlEscaped() << "</td>";
            s << "</tr>\n";
            return;
        }
        if (i.Tipo == TParteRelatorio::Ficha) {
            for (const QString& t : i.Textos) {
                const QStringList celulas = t.split(QLatin1Char('\t'));
                s << "<tr>";
                for (int c = 0; c < celulas.size(); ++c) {
                    // The last cell of a Ficha line spans the remaining columns. With 4 columns
                    // and 2 cells, the second cell gets colspan 3; with more cells than columns,
                    // each spans 1.
                    const int resto = c + 1 == celulas.size() ? qMax(1, colunas_ - c) : 1;
                    s << "<td" << (resto > 1 ? QStringLiteral(" colspan=\"%1\"").arg(resto) : QString()) << ">"
                      << celulas[c].toHtmlEscaped() << "</td>";
                }
                s << "</tr>\n";
            }
            return;
        }
        const char* marca = "th";
        // Every other band line becomes one header cell spanning the whole table.
        for (const QString& t : i.Textos)
            s << "<tr><" << marca << " colspan=\"" << qMax(1, colunas_) << "\">" << t.toHtmlEscaped() << "</" << marca
              << "></tr>\n";
    }
    void Fim() override
    {
        // The closing tags go before Confirma, so they are part of the committed file.
        f_.s() << "</table>\n</body></html>\n";
        f_.Confirma();
    }

private:
    TArquivoTexto f_;
    int colunas_ = 0;
};

QString rtf(const QString& t)
{
    QString r;
    for (QChar c : t) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            r += QLatin1Char('\\') + c;
        else if (u < 0x80)
            r += c;
        else
            r += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    return r;
}

// A word-processor file (RTF): the title and one table.
class TSaidaRtf : public TSaidaDados {
public:
    explicit TSaidaRtf(const QString& arquivo) : f_(arquivo) {}
    void Inicio(const TLayoutRelatorio& l) override
    {
        // The columns share 9600 twips in proportion to Largura (at least 1 each). Integer
        // division floors each share, so widths 2, 2 and 3 (total 7) put the borders at 2742, 5484
        // and 9598.
        int total = 0;
        for (const TColunaRelatorio& c : l.Colunas)
            total += qMax(1, c.Largura);
        int x = 0;
        for (const TColunaRelatorio& c : l.Colunas) {
            x += 9600 * qMax(1, c.Largura) / qMax(1, total);
            bordas_ << x;
        }
        // \fs counts half-points, so body text is 8 pt and the centred bold title 14 pt.
        f_.s() << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\fs16\n{\\pard\\qc\\b\\fs28 " << rtf(l.Titulo)
               << "\\b0\\fs16\\par}\n";
        QStringList titulos;
        for (const TColunaRelatorio& c : l.Colunas)
            titulos << c.Titulo;
        linha(titulos, true);
    }
    void Item(const TParteRelatorio& i) override
    {
        if (i.Tipo == TParteRelatorio::Detalhe) {
            linha(i.Textos, false);
            return;
        }
        if (i.Tipo == TParteRelatorio::Ficha) {
            for (const QString& t : i.Textos)
                f_.s() << "{\\pard " << rtf(t).replace(QLatin1Char('\t'), QStringLiteral("\\tab ")) << "\\par}\n";
            return;
        }
        for (const QString& t : i.Textos)
            f_.s() << "{\\pard\\b " << rtf(t) << "\\b0\\par}\n";
    }
    void Fim() override
    {
        // Closes the group opened by {\rtf1 in Inicio.
        f_.s() << "}\n";
        f_.Confirma();
    }

private:
    void linha(const QStringList& textos, bool negrito)
    {
        QTextStream& s = f_.s();
        // Each row restates its cell borders, as RTF tables need. Missing texts give empty cells,
        // and texts beyond the borders are dropped.
        s << "\\trowd\\trgaph60";
        for (int b : bordas_)
            s << "\\cellx" << b;
        s << "\n";
        for (int c = 0; c < bordas_.size(); ++c)
            s << "\\pard\\intbl" << (negrito ? "\\b " : " ") << rtf(textos.value(c)) << (negrito ? "\\b0" : "")
              << "\\cell";
        s << "\\row\n";
    }
    TArquivoTexto f_;
    QList<int> bordas_;
};

// A spreadsheet written to a temporary name and then put in place. Rows go
// to disk as they come (constant memory), so a long report does not grow the
// program; values of typed columns are numbers and dates with their formats.
class TSaidaPlanilha : public TSaidaDados {
public:
    // The workbook is built under arquivo plus ".tmp", and Fim renames it over the requested file
    // only after a successful close.
    explicit TSaidaPlanilha(const QString& arquivo) : arquivo_(arquivo), temporario_(arquivo + QStringLiteral(".tmp"))
    {
        lxw_workbook_options opcoes{};
        // In constant-memory mode the library flushes each row once a later row is started, so
        // rows must be written in ascending order. linha_ therefore only ever grows.
        opcoes.constant_memory = LXW_TRUE;
        livro_ = workbook_new_opt(QFile::encodeName(temporario_).constData(), &opcoes);
        if (!livro_)
            throw VekError(falhaGravacao(arquivo, QStringLiteral("A planilha não pôde ser criada.")));
        folha_ = workbook_add_worksheet(livro_, nullptr);
        negrito_ = workbook_add_format(livro_);
        format_set_bold(negrito_);
        // One number format per column type, indexed by the type's integer value. A slot left null
        // makes a cell use the default format.
        const auto formato = [this](const char* mascara) {
            lxw_format* f = workbook_add_format(livro_);
            format_set_num_format(f, mascara);
            return f;
        };
        formatos_[int(TTipoColuna::Inteiro)] = formato("0");
        formatos_[int(TTipoColuna::Moeda)] = formato("\"R$\" #,##0.00");
        formatos_[int(TTipoColuna::Data)] = formato("dd/mm/yyyy");
        formatos_[int(TTipoColuna::Hora)] = formato("hh:mm:ss");
        formatos_[int(TTipoColuna::Duracao)] = formato("[hh]:mm:ss");
    }
    // Reached with livro_ still set only when Fim did not finish. Closing frees the library's
    // workbook, and the partial temporary file is removed. Every close in Fim first sets livro_ to
    // null, so no workbook is closed twice.
    ~TSaidaPlanilha() override
    {
        if (livro_) {
            workbook_close(livro_);
            QFile::remove(temporario_);
        }
    }
    void Inicio(const TLayoutRelatorio& l) override
    {
        // The title goes in row 0, row 1 stays blank, the captions go in row 2, and data starts at
        // row 3.
        escreve(0, l.Titulo, negrito_);
        linha_ = 2;
        for (int c = 0; c < l.Colunas.size(); ++c) {
            tipos_ << l.Colunas[c].Tipo;
            escreve(c, l.Colunas[c].Titulo, negrito_);
            // The starting width is the layout's width or the caption's length, but never below 4.
            larguras_ << std::max({qsizetype(4), qsizetype(l.Colunas[c].Largura), l.Colunas[c].Titulo.size()});
        }
        ++linha_;
    }
    void Item(const TParteRelatorio& i) override
    {
        if (i.Tipo == TParteRelatorio::Detalhe) {
            for (int c = 0; c < i.Textos.size(); ++c) {
                const TTipoColuna tipo = tipos_.value(c, TTipoColuna::Texto);
                if (c < larguras_.size())
                    larguras_[c] = qMax(larguras_[c], i.Textos[c].size());
                // A text that parses for its column type, such as "R$ 1.234,56" giving 1234.56, is
                // stored as a number in that type's format. Anything else, or anything past the
                // row limit, goes through escreve as a string.
                const std::optional<double> v = ValorPlanilha(tipo, i.Textos[c]);
                if (v && linha_ < LXW_ROW_MAX)
                    worksheet_write_number(folha_, lxw_row_t(linha_), lxw_col_t(c), *v, formatoDe(tipo, i.Textos[c]));
                else
                    escreve(c, i.Textos[c], nullptr);
            }
            ++linha_;
            dados_ = true;
            return;
        }
        // A blank row keeps a group's or the summary's lines out of the data block.
        if (dados_)
            ++linha_;
        dados_ = false;
        if (i.Tipo == TParteRelatorio::Ficha) {
            for (const QString& t : i.Textos) {
                const QStringList celulas = t.split(QLatin1Char('\t'));
                // Ficha cells spread across columns left to right, one sheet row per line.
                for (int c = 0; c < celulas.size(); ++c)
                    escreve(c, celulas[c], nullptr);
                ++linha_;
            }
            return;
        }
        for (const QString& t : i.Textos) {
            totaliza(t);
            ++linha_;
        }
        // A group header has no blank row after it; other bands get one.
        if (i.Tipo != TParteRelatorio::CabecalhoGrupo)
            ++linha_;
    }
    // The rows go to a temporary file of the library first, whose write
    // errors it does not report: a disk that filled up would give a sheet
    // with rows missing.
    void confereTemporario()
    {
        // optimize_tmpfile holds the rows in constant-memory mode and file otherwise, and null
        // pointers are skipped. fflush pushes buffered rows out now, so a write error shows up
        // before the workbook is closed.
        for (FILE* f : {folha_->optimize_tmpfile, folha_->file}) {
            if (!f)
                continue;
            // errno is cleared so that a stale value is not reported as this failure's cause.
            errno = 0;
            if (std::fflush(f) != 0 || std::ferror(f)) {
                const QString motivo = errno ? MotivoGravacao(errno)
                                             : QStringLiteral("Os dados da planilha não puderam ser gravados.");
                // std::exchange nulls livro_ before closing, so the destructor cannot close the
                // workbook a second time.
                workbook_close(std::exchange(livro_, nullptr));
                QFile::remove(temporario_);
                throw VekError(falhaGravacao(arquivo_, motivo));
            }
        }
    }
    void Fim() override
    {
        confereTemporario();
        // Columns as wide as their widest text: a figure wider than its
        // column would show as "###".
        for (qsizetype c = 0; c < larguras_.size(); ++c)
            worksheet_set_column(folha_, lxw_col_t(c), lxw_col_t(c), double(larguras_[c]) + 2, nullptr);
        // livro_ is cleared before the close, so a throw below leaves nothing for the destructor
        // to close.
        lxw_workbook* livro = livro_;
        livro_ = nullptr;
        errno = 0;
        const lxw_error erro = workbook_close(livro);
        if (erro != LXW_NO_ERROR) {
            // The library names the step that failed; a full disk is said as such.
            const int sistema = errno;
            QFile::remove(temporario_);
            throw VekError(falhaGravacao(arquivo_, DiscoCheio(sistema) ? MotivoGravacao(sistema)
                                                                       : QString::fromUtf8(lxw_strerror(erro))));
        }
        // Put in place in one step: the older file stays until then.
        if (std::rename(QFile::encodeName(temporario_).constData(), QFile::encodeName(arquivo_).constData()) != 0) {
            const QString motivo = MotivoGravacao(errno);
            QFile::remove(temporario_);
            throw VekError(falhaGravacao(arquivo_, motivo));
        }
    }

private:
    // A group's or the summary's line: "Total Custo: R$ 12,34" as its caption
    // and the value as a number beside it; a count or an amount of hours with
    // its unit ("Total : 15 chamadas", "1,48 horas") as a number whose format
    // shows the unit; a line with no such value as one text.
    void totaliza(const QString& t)
    {
        // The last ": " is used, so a caption that itself contains a colon still splits at the
        // value. A line that starts with ": " is kept as plain text.
        const qsizetype dois = t.lastIndexOf(QStringLiteral(": "));
        if (dois > 0 && linha_ < LXW_ROW_MAX) {
            const QString valor = t.mid(dois + 2).trimmed();
            std::optional<double> v;
            lxw_format* formato = nullptr;
            if (valor.contains(u'$')) {
                v = ValorPlanilha(TTipoColuna::Moeda, valor);
                formato = formatos_[int(TTipoColuna::Moeda)];
            } else {
                // Matches an optional minus, digits, optional comma decimals, and an optional unit
                // without digits, quotes or backslashes, since the unit is quoted inside the
                // format string. "1,48 horas" gives 1.48 with the mask 0.00" horas"; "15 chamadas"
                // gives 15 with 0" chamadas".
                static const QRegularExpression quantidade(QStringLiteral("^(-?)(\\d+)(?:,(\\d+))?(?: +([^\\d\"\\\\]+))?$"));
                const QRegularExpressionMatch m = quantidade.match(valor);
                if (m.hasMatch()) {
                    const QString inteiros = m.captured(2), decimais = m.captured(3), unidade = m.captured(4);
                    v = (m.captured(1) + inteiros + QLatin1Char('.') + (decimais.isEmpty() ? QStringLiteral("0") : decimais))
                            .toDouble();
                    // Leading zeros as printed ("08"), the decimals, then the unit.
                    QString mascara = mascaraInteiro(inteiros);
                    if (!decimais.isEmpty())
                        mascara += QLatin1Char('.') + QString(decimais.size(), u'0');
                    if (!unidade.isEmpty())
                        mascara += QStringLiteral("\" ") + unidade + QLatin1Char('"');
                    formato = formatoNumero(mascara);
                }
            }
            if (v) {
                // The caption keeps its colon and goes in column 0 in bold, with the number in
                // column 1: "Total Custo: R$ 12,34" becomes "Total Custo:" and 12.34.
                escreve(0, t.left(dois + 1).trimmed(), negrito_);
                worksheet_write_number(folha_, lxw_row_t(linha_), 1, *v, formato);
                return;
            }
        }
        // A line with no recognised value is written whole as bold text in column 0.
        escreve(0, t, negrito_);
    }
    // The digits of a whole number as printed: "02" keeps its two places.
    static QString mascaraInteiro(const QString& digitos)
    {
        // "007" gives "000", while "7" and "0" give "0".
        return QString(digitos.startsWith(u'0') ? digitos.size() : 1, u'0');
    }
    // A column's number format; a code printed with leading zeros ("02", a
    // line or a tariff) keeps them.
    lxw_format* formatoDe(TTipoColuna tipo, const QString& texto)
    {
        const QString t = texto.trimmed();
        // Only integers longer than one digit that start with 0 get their own mask, so "02" shows
        // as 02 rather than 2.
        if (tipo == TTipoColuna::Inteiro && t.size() > 1 && t.startsWith(u'0'))
            return formatoNumero(mascaraInteiro(t));
        // An amount printed without the currency ("1234,56") is no currency on the sheet either.
        if (tipo == TTipoColuna::Moeda && !t.contains(u'$'))
            return formatoNumero(QStringLiteral("0.00"));
        // Called only for texts that ValorPlanilha parsed, so the type is never Texto here.
        return formatos_[int(tipo)];
    }
    lxw_format* formatoNumero(const QString& mascara)
    {
        // The reference inserts a null entry the first time a mask appears, so each distinct mask
        // adds exactly one format to the workbook.
        lxw_format*& f = formatosTotais_[mascara];
        if (!f) {
            f = workbook_add_format(livro_);
            format_set_num_format(f, mascara.toUtf8().constData());
        }
        return f;
    }
    void escreve(int coluna, const QString& texto, lxw_format* formato)
    {
        // A sheet holds 1,048,576 rows; the rest of a longer report is left out.
        if (linha_ >= LXW_ROW_MAX || texto.isEmpty())
            return;
        worksheet_write_string(folha_, lxw_row_t(linha_), lxw_col_t(coluna), texto.toUtf8().constData(), formato);
    }
    QString arquivo_;
    QString temporario_;
    lxw_workbook* livro_ = nullptr;
    lxw_worksheet* folha_ = nullptr;
    lxw_format* negrito_ = nullptr;
    lxw_format* formatos_[6] = {};
    QHash<QString, lxw_format*> formatosTotais_;
    QList<TTipoColuna> tipos_;
    QList<qsizetype> larguras_;
    // Kept as 64-bit so counting rows beyond the sheet limit cannot wrap before the limit checks.
    qint64 linha_ = 0;
    bool dados_ = false;
};

// A recorded page as an SVG picture, its texts kept as text.
bool gravaSvg(const QPicture& p, const QSizeF& pagina, const QString& titulo, QIODevice& saida)
{
    // A recording plays scaled from its own resolution to the device's: the
    // picture takes the recording's, and its size in pixels at that
    // resolution keeps the page's size on paper.
    const int dpi = p.logicalDpiX();
    // At 96 dpi, a 612 by 792 point page becomes 816 by 1056 pixels.
    const QSizeF tamanho = pagina * (dpi / 72.0);
    QSvgGenerator svg;
    svg.setOutputDevice(&saida);
    svg.setResolution(dpi);
    svg.setSize(tamanho.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), tamanho));
    svg.setTitle(titulo);
    QPainter painter;
    // A painter that cannot start yields false, which callers report as a failed page.
    if (!painter.begin(&svg))
        return false;
    TocaPagina(p, pagina, painter, QRectF(QPointF(0, 0), tamanho));
    return painter.end();
}

// Page 1 keeps the chosen name; later pages add "-N" before the suffix, so "rel.png" becomes
// "rel-2.png". completeBaseName keeps the inner dots of "a.b.png".
QString nomePagina(const QString& arquivo, int numero)
{
    if (numero == 1)
        return arquivo;
    const QFileInfo i(arquivo);
    return i.dir().filePath(i.completeBaseName() + QStringLiteral("-%1.").arg(numero) + i.suffix());
}

// The pages' file written beside the older one, which it replaces only when
// every write and the end succeeded.
void gravaPaginaInteira(const QString& nome, const std::function<bool(QIODevice&)>& grava)
{
    QSaveFile f(nome);
    if (!f.open(QIODevice::WriteOnly))
        throw VekError(falhaGravacao(nome, f.errorString()));
    TEscritaInteira saida(f);
    // A false answer with no recorded write error gets a generic message. When the writer or the
    // file did fail, ConcluiGravacao's reason is reported instead.
    const bool gravou = grava(saida);
    if (!gravou && !saida.Falhou() && f.error() == QFileDevice::NoError)
        throw VekError(falhaGravacao(nome, QStringLiteral("A figura não pôde ser gravada.")));
    const QString motivo = ConcluiGravacao(f, saida);
    if (!motivo.isEmpty())
        throw VekError(falhaGravacao(nome, motivo));
}

// The layout measured against the rows, ready to draw.
TDesenhoRelatorio desenhoMedido(const TRelatorio& r, const QDateTime& impressao)
{
    TDesenhoRelatorio desenho(r.Layout, impressao);
    // With no columns there is nothing to fit, so the source is not read. The source opened for
    // Mede is destroyed at the end of that statement.
    if (!r.Layout.Colunas.isEmpty())
        desenho.Mede(*r.AbreFonte());
    return desenho;
}

int exportaPaginas(const TRelatorio& r, TFormatoExportacao formato, const QString& arquivo, const QDateTime& impressao)
{
    // The saved-report format is signed with the installation's key and skips the drawing below.
    if (formato == TFormatoExportacao::Relatorio)
        return GravaRelatorioAssinado(r, arquivo, impressao, ChavesDaInstalacao().Assina);
    const QSizeF pagina = TamanhoPagina(r.Layout);
    TDesenhoRelatorio desenho = desenhoMedido(r, impressao);
    // A fresh source, since desenhoMedido consumed its own.
    const std::unique_ptr<TFonteRelatorio> fonte = r.AbreFonte();
    if (formato == TFormatoExportacao::Pdf) {
        int paginas = 0;
        // The PDF writer lives inside the save, so the file is committed only after Desenha has
        // returned. The lambda always answers true, so only write errors make the save fail.
        gravaPaginaInteira(arquivo, [&](QIODevice& saida) {
            QPdfWriter pdf(&saida);
            pdf.setTitle(r.Layout.Titulo);
            pdf.setCreator(QStringLiteral("VEK - NORLIT"));
            // 300 dots per inch is the device resolution the pages are painted at.
            pdf.setResolution(300);
            TPaginasDispositivo destino(pdf, pagina);
            paginas = desenho.Desenha(*fonte, destino);
            return true;
        });
        return paginas;
    }
    int numero = 0;
    // Each finished page arrives as a QPicture and is saved at once to its own file; numero makes
    // the first file page 1.
    TPaginasFiguras destino([&](const QPicture& p) {
        const QString nome = nomePagina(arquivo, ++numero);
        gravaPaginaInteira(nome, [&](QIODevice& saida) {
            // PNG at 144 dots per inch.
            return formato == TFormatoExportacao::Png
                       ? ImagemDaPagina(p, pagina, (pagina * 2).toSize()).save(&saida, "PNG")
                       : gravaSvg(p, pagina, r.Layout.Titulo, saida);
        });
    });
    return desenho.Desenha(*fonte, destino);
}

} // namespace

// Turns a printed cell into the number a spreadsheet stores, or nothing. The CSV output and the
// spreadsheet both rely on it.
std::optional<double> ValorPlanilha(TTipoColuna Tipo, const QString& Texto)
{
    const QString t = Texto.trimmed();
    if (Tipo == TTipoColuna::Texto || t.isEmpty())
        return std::nullopt;
    bool ok = false;
    switch (Tipo) {
    case TTipoColuna::Inteiro: {
        const qint64 n = t.toLongLong(&ok);
        return ok ? std::optional<double>(double(n)) : std::nullopt;
    }
    // "-R$ 1.234,56" keeps the leading minus, skips R, $ and spaces, drops the thousands dot and
    // turns the comma into a point, giving -1234.56. A minus after a digit, any other character, a
    // second comma or no digits at all gives nothing.
    case TTipoColuna::Moeda: {
        // "R$ 1.234,56", "1234,56", "-R$ 0,50": the sign, the digits and the decimal comma.
        QString n;
        for (QChar c : t) {
            if (c.isDigit())
                n += c;
            else if (c == u',')
                n += u'.';
            else if (c == u'-' && n.isEmpty())
                n += c;
            else if (c != u'.' && c != u'R' && c != u'$' && !c.isSpace())
                return std::nullopt;
        }
        const double v = n.toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    }
    case TTipoColuna::Data: {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        // Spreadsheet dates count days from 30/12/1899.
        return d.isValid() ? std::optional<double>(double(QDate(1899, 12, 30).daysTo(d))) : std::nullopt;
    }
    case TTipoColuna::Hora:
    case TTipoColuna::Duracao: {
        // "HH:mm:ss", hours past 24 allowed in a duration: a fraction of a day.
        const QStringList partes = t.split(u':');
        if (partes.size() != 3)
            return std::nullopt;
        qint64 segundos = 0;
        for (int i = 0; i < 3; ++i) {
            const int n = partes[i].toInt(&ok);
            if (!ok || n < 0 || (i > 0 && n > 59) || (i == 0 && Tipo == TTipoColuna::Hora && n > 23))
                return std::nullopt;
            segundos = segundos * 60 + n;
        }
        return double(segundos) / 86400.0;
    }
    case TTipoColuna::Texto:
        break;
    }
    return std::nullopt;
}

// A suffix matching an offered format picks that format and leaves Nome alone.
TInfoFormato FormatoDoNome(const QList<TInfoFormato>& Formatos, qsizetype Escolhido, QString& Nome)
{
    const QString sufixo = QFileInfo(Nome).suffix();
    for (const TInfoFormato& f : Formatos)
        if (!sufixo.isEmpty() && sufixo.compare(f.Extensao, Qt::CaseInsensitive) == 0)
            return f;
    // A type this report cannot be saved as: refused, rather than a file whose
    // name says one format and whose contents are another.
    static const QStringList conhecidas{"txt", "csv", "html", "htm", "xlsx", "xls", "pdf", "rtf", "png", "svg", "qrp"};
    // A known suffix that is not offered is refused with the offered list. No suffix, or an
    // unknown one such as in "rel.v2", takes the Escolhido format, clamped into range, and appends
    // its extension: "rel.v2.pdf".
    if (conhecidas.contains(sufixo.toLower())) {
        QStringList oferecidos;
        for (const TInfoFormato& f : Formatos)
            oferecidos << QStringLiteral(".") + f.Extensao;
        throw VekError(QStringLiteral("Este relatório não pode ser salvo como \".%1\". Tipos disponíveis: %2.")
                           .arg(sufixo, oferecidos.join(QStringLiteral(", "))));
    }
    const TInfoFormato f = Formatos.value(qBound(qsizetype(0), Escolhido, Formatos.size() - 1));
    Nome += QLatin1Char('.') + f.Extensao;
    return f;
}

// A report that was already saved can only be saved again as the report itself or as HTML pages.
QList<TInfoFormato> FormatosDoRelatorioSalvo()
{
    return {{TFormatoExportacao::Relatorio, QStringLiteral("Relatório VEK (*.qrp)"), QStringLiteral("qrp")},
            {TFormatoExportacao::Html, QStringLiteral("Página HTML (*.html)"), QStringLiteral("html")}};
}

void ExportaPaginasHtml(TLePaginas& Paginas, const QString& Arquivo)
{
    TArquivoTexto html(Arquivo);
    QTextStream& s = html.s();
    s << "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\"/><title>"
      << Paginas.Titulo().toHtmlEscaped()
      << "</title>\n<style>body{background:#888;margin:0}svg{display:block;margin:12px auto;background:#fff}</style>"
         "</head>\n<body>\n";
    // Each recorded page is rendered to SVG in memory and written inline, one block per page, in
    // page order.
    for (int i = 0; i < Paginas.Paginas(); ++i) {
        QBuffer svg;
        svg.open(QIODevice::WriteOnly);
        if (!gravaSvg(Paginas.Le(i), Paginas.Pagina(), Paginas.Titulo(), svg))
            throw VekError(falhaGravacao(Arquivo, QStringLiteral("A página %1 não pôde ser convertida.").arg(i + 1)));
        // The picture goes inside the page without its XML declaration.
        const QByteArray& b = svg.data();
        // When "<svg" is not found, indexOf gives -1, qMax turns it into 0, and the whole data is
        // kept.
        s << QString::fromUtf8(b.mid(qMax(qsizetype(0), b.indexOf("<svg")))) << "\n";
    }
    s << "</body></html>\n";
    html.Confirma();
}

QList<TInfoFormato> FormatosDoLayout(TExportacoes Conjunto)
{
    // The saved report always comes first; the set chosen below follows it.
    QList<TInfoFormato> f{{TFormatoExportacao::Relatorio, QStringLiteral("Relatório VEK (*.qrp)"), QStringLiteral("qrp")}};
    const QList<TInfoFormato> listas{
        {TFormatoExportacao::Texto, QStringLiteral("Arquivo texto (*.txt)"), QStringLiteral("txt")},
        {TFormatoExportacao::Csv, QStringLiteral("Arquivo CSV (*.csv)"), QStringLiteral("csv")},
        {TFormatoExportacao::Html, QStringLiteral("Página HTML (*.html)"), QStringLiteral("html")},
        {TFormatoExportacao::Planilha, QStringLiteral("Planilha Excel (*.xlsx)"), QStringLiteral("xlsx")},
        {TFormatoExportacao::Pdf, QStringLiteral("Arquivo PDF (*.pdf)"), QStringLiteral("pdf")},
    };
    switch (Conjunto) {
    case TExportacoes::Listas:
        f << listas;
        break;
    case TExportacoes::ListasRtf:
        f << listas << TInfoFormato{TFormatoExportacao::Rtf, QStringLiteral("Documento RTF (*.rtf)"), QStringLiteral("rtf")};
        break;
    case TExportacoes::Figura:
        // The pictures that stand in for the metafile.
        f << TInfoFormato{TFormatoExportacao::Png, QStringLiteral("Figura PNG (*.png)"), QStringLiteral("png")}
          << TInfoFormato{TFormatoExportacao::Svg, QStringLiteral("Figura SVG (*.svg)"), QStringLiteral("svg")};
        break;
    case TExportacoes::Nenhuma:
        break;
    }
    return f;
}

int GravaRelatorioAssinado(const TRelatorio& Relatorio, const QString& Arquivo, const QDateTime& Impressao,
                           const QByteArray& Chave)
{
    TDesenhoRelatorio desenho = desenhoMedido(Relatorio, Impressao);
    const std::unique_ptr<TFonteRelatorio> fonte = Relatorio.AbreFonte();
    TGravaPaginas grava(Arquivo, Relatorio.Layout.Titulo, TamanhoPagina(Relatorio.Layout), Chave);
    // Each page recorded by Desenha is added to the file as soon as it is finished.
    TPaginasGravadas destino([&](TPaginaGravada&& p) { grava.Adiciona(p.Dados()); });
    const int paginas = desenho.Desenha(*fonte, destino);
    // Fecha runs only after every page has been added; an exception from Desenha skips it.
    grava.Fecha();
    return paginas;
}

int ExportaRelatorio(const TRelatorio& Relatorio, TFormatoExportacao Formato, const QString& Arquivo,
                     const QDateTime& Impressao)
{
    // Data formats return 0 pages. Every other format, including PDF, PNG, SVG and the saved
    // report, goes to exportaPaginas and returns its page count.
    std::unique_ptr<TSaidaDados> saida;
    switch (Formato) {
    case TFormatoExportacao::Texto:
        saida = std::make_unique<TSaidaTexto>(Arquivo);
        break;
    case TFormatoExportacao::Csv:
        saida = std::make_unique<TSaidaCsv>(Arquivo);
        break;
    case TFormatoExportacao::Html:
        saida = std::make_unique<TSaidaHtml>(Arquivo);
        break;
    case TFormatoExportacao::Rtf:
        saida = std::make_unique<TSaidaRtf>(Arquivo);
        break;
    case TFormatoExportacao::Planilha:
        saida = std::make_unique<TSaidaPlanilha>(Arquivo);
        break;
    default:
        return exportaPaginas(Relatorio, Formato, Arquivo, Impressao);
    }
    percorre(Relatorio, *saida);
    return 0;
}
