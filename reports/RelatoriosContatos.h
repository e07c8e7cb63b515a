#pragma once
#include "contactlist/FiltroAgenda.h"
#include "reports/ParametrosRelChamadas.h"
#include "reports/Relatorio.h"
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <utility>

// The contact and attendance reports: three contact lists, two attendance
// lists, the counts of the attendance chart, and the two reports of the
// contact editor.

// What the contact-report dialog holds.
struct TOpcoesRelContatos {
    // " Contatos "
    enum Campo { Nome, Codigo, Telefone, CpfCnpj, Email, HomePage };
    int CampoFiltro = Nome;          // -1: no field chosen
    QString Filtro;
    QString Empresa;
    QString DDD;
    QString Campo4;
    QString Pessoa;                  // "Física", "Jurídica" or a typed text
    QString Cidade;
    QString Estado;
    bool SomenteParticulares = false;
    int Ordem = 0;                   // "Nome", "Empresa", "Cidade", "Estado", custom field 4; -1 none
    // " Atendimentos "
    QString Campo6, Campo5, Campo1, Campo2, Campo3;
    QString CodigoAtendimento;
    int Ordem2 = -1;                 // "Assunto", field 5, "Data", "Hora", fields 1, 2, 3; -1 none
    // " Periodo "
    enum Periodo { Dia, Semana, Mes, De };
    Periodo Periodo = De;
    QString DataDe, DataAte;         // dd/MM/yyyy
    QString HoraDe, HoraAte;         // hh:mm[:ss]

    // "&Limpar": the attendance fields, the dates and times always ("De:"
    // chosen); the contact fields too with Tudo.
    void Limpa(bool Tudo);
};

// Who asks: today and the reader of the phone book (private contacts are
// their owner's only, and nobody's while nobody is logged on).
struct TContextoRelContatos {
    QDate Hoje;
    TLeitorAgenda Leitor;
};

// The condition, its order and the whole SELECT; the values go bound under
// their placeholders.
using TSqlRelContatos = TSqlRelChamadas;

// Report kinds of the dialog.
bool TipoRelAtendimentos(const QString& Tipo);   // "Atendimentos", "AtendimentosDesc", "GrafAtendimentos"

// Builds the texts of a kind: the contact conditions alone for the contact
// lists; for the attendance kinds the attendance conditions over the
// contacts' ones. A field that does not convert stops it with VekError
// "Erro ao montar sql do relatório dos contatos.\r\n" and the reason.
TSqlRelContatos MontaSQLRelContatos(const TOpcoesRelContatos& Opcoes, const TContextoRelContatos& Contexto,
                                    const QString& Tipo);

// The captions of the custom fields 1 to 6 (index 0 to 5): the CAMPOS
// titles, or where a field has no row "Campo1:" to "Campo5:" and "Assunto:",
// as the contact editor names them.
using TRotulosCampos = std::array<QString, 6>;
TRotulosCampos RotulosPadraoCampos();
// The attendance lists' own captions for fields without a row: "Campo01:",
// "Campo02:", "Campo03:", "Campo5" (field 4 is not printed there).
TRotulosCampos RotulosPadraoAtendimentos();
// Reads them over the given captions; throws VekError.
TRotulosCampos CarregaRotulosCampos(const TRotulosCampos& Padrao = RotulosPadraoCampos());
// A title as the order and chart lists show it: without its first ':'.
QString RetiraDoisPontos(const QString& Titulo);

// "Relatório de Contatos - Geral", "... - Telefones Principais", "... - Lista
// de E-mails" over the consulta's Condicao and Ordem.
TRelatorio RelAgenda(const TSqlRelContatos& Consulta);
TRelatorio RelContatoFones(const TSqlRelContatos& Consulta);
TRelatorio RelAgendaEmail(const TSqlRelContatos& Consulta);
// "Relatório de Atendimentos" over the consulta's SQL, with or without the
// descriptions. NomeContato names the client of a code (empty: the code).
TRelatorio RelAtendimentos(const TSqlRelContatos& Consulta, const TRotulosCampos& Rotulos, bool Descricao,
                           const std::function<QString(qint32)>& NomeContato);

// The column the attendance chart counts, by the chart field's entry.
QString ColunaGraficoAtendimentos(int Indice);
// Each value of the column with its count of attendances, in the column's
// order (values compared exactly). Throws VekError.
QList<std::pair<QString, int>> ContaAtendimentos(const QString& Coluna, const TSqlRelContatos& Consulta);

// "Gráfico Comparativo de Atendimentos": a pie of those counts.
TRelatorio RelGraficoAtendimentos(const QString& Coluna, const TSqlRelContatos& Consulta);

// The contact editor's reports. Every contact the reader may see, in the
// editor's order (name); RamalFlexivel prints the forwarding extension.
TRelatorio RelContDados(const TLeitorAgenda& Leitor, const TRotulosCampos& Rotulos,
                        const std::function<QString(quint16)>& RamalFlexivel);
// The attendances of one contact, newest first; nothing when the reader may
// not see it.
TRelatorio RelContAtendimento(qint32 Contato, const TLeitorAgenda& Leitor, const TRotulosCampos& Rotulos);
