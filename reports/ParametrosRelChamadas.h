#pragma once
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>

class TXQuery;

// What the call-report dialog holds ("Parâmetros - Relatórios de Chamadas").
struct TOpcoesRelChamadas {
    // " Exibir Ligações "
    bool Efetuadas = true;
    bool Recebidas = true;
    bool Internas = true;
    bool Consultas = true;
    bool NaoAtendidas = true;
    bool SomenteUsuario = false;     // "Somente deste Usuário"
    // "Tipos de Efetuadas"
    bool Local = true;
    bool DDD = true;
    bool DDI = true;
    bool Celular = true;
    bool ACobrar = true;
    bool Outras = true;
    // " Período "
    enum Periodo { Dia, Semana, Mes, De };
    Periodo Periodo = Mes;
    QString DataDe, DataAte;         // dd/MM/yyyy
    QString HoraInicial, HoraFinal;  // hh:mm[:ss]
    bool Crescente = false;
    // " Filtrar por "
    QString Ramal, Numero, DDDTexto, Linha, Operadora, Senha;
    QString Departamento;
    bool MostrarNomes = true;

    // "&Limpar": what it resets (the personal code, "À Cobrar", the period,
    // the department and "Mostrar Nomes" stay).
    void Limpa();
};

// Who asks and what the database knows, apart from the dialog.
struct TContextoRelChamadas {
    QDate Hoje;
    // The extension index of the logged-on user, or of the station when nobody
    // is logged on; 0xFFFF none.
    quint16 RamalUsuario = 0xFFFF;
    // The user may see every extension's calls (right 3, action 0). Without
    // it the report holds the user's own calls only, whatever the fields say.
    bool TodosRamais = true;
    // Index of a typed extension number (0xFFFF: no extension).
    std::function<quint16(const QString&)> RamalFisico;
    // The condition of a department's extensions, by name.
    std::function<void(const QString& Nome, QString& Texto, QVariantMap& Valores)> FiltroDepartamento;
};

// The condition over CHAMADAS, its order and the whole SELECT; the values go
// bound under their placeholders.
struct TSqlRelChamadas {
    QString Condicao;
    QString Ordem;
    QString SQL;
    QVariantMap Valores;

    void Vincula(TXQuery& Consulta) const;
};

// Builds the texts from the options. Each field that does not convert is
// reported as it comes, in an error box ("Erro na seleção do campo ...\r\nErro: "
// and the reason), and its condition left out; the others go on. A date that
// is none adds nothing. A user limited to the own calls without an extension
// gets the refusal.
TSqlRelChamadas MontaSQLRelatorio(const TOpcoesRelChamadas& Opcoes, const TContextoRelChamadas& Contexto);

// Report kinds of the dialog.
bool TipoTarifacao(const QString& Tipo);    // the four boxes besides "Efetuadas" are cleared and disabled
bool TipoSemDepartamento(const QString& Tipo);
