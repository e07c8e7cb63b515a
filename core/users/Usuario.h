#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

// Rights: 14 numbers, each with four flags.
constexpr int NumDireitos = 14;
constexpr int NumAcoes = 4;
using TPermissoes = std::array<std::array<quint8, NumAcoes>, NumDireitos>;

// The flags of a right.
enum AcaoPermissao : quint8 {
    AcaoAbrir = 0,    // open or view
    AcaoAlterar = 1,  // change, save, send
    AcaoCriar = 2,
    AcaoApagar = 3,
};

// The rights, by what they guard.
enum DireitoPermissao : quint8 {
    DireitoProgramacao = 0,
    DireitoConfiguracoes = 1,
    DireitoChamadasTodas = 3,
    DireitoChamadasRamal = 4,
    DireitoChamadasAndamento = 5,
    DireitoRegistrosComuns = 7,
    DireitoContatosParticulares = 8,
    DireitoUsuarios = 9,
    DireitoAcessos = 10,
    DireitoEventos = 11,
    DireitoRelatorios = 12,
    DireitoFecharPrograma = 13,
};

constexpr quint8 CategoriaAdministrador = 1;
constexpr quint16 RamalNenhum = 65535;
// The user that stands in when a logon was required and none succeeded.
constexpr int CodigoUsuarioPadrao = 65535;

// One program user: a row of USUARIOS.
class TUsuario {
public:
    int Codigo = -1;
    QString Nome;
    QString Login;
    // The password's Argon2id hash; rows not yet migrated keep the old
    // scrambled form until their next successful logon.
    QString SenhaCry;
    quint16 Ramal = 0;
    quint8 Categoria = 1;
    quint8 Tipo = 0;
    bool Contato = false;
    int CodigoContato = 0;
    int Turno = 0;
    // Hash of the remembered auto-logon token; empty when none was issued.
    QString HashAutoLogin;
    // Random, given to the row when it is created and never changed: what
    // remembers a logon (a web session, the desktop's user across a reload)
    // tells by it the user it logged on from a later one given the same code.
    // Empty for a row written by another program until the next start.
    QString Selo;
    // 1 = allowed, 0 = refused; filled by DefinePermissoes.
    TPermissoes Permissoes{};
};

// Names by category 0-5 and by type 0-4; any other number gives the name of 0.
QString NomeCategoria(int Categoria);
QString NomeCategoriaPlural(int Categoria);
QString NomeTipo(int Tipo);

// 1 to 5 unchanged, anything else 0.
quint8 IntParaCategoria(int Valor);
// The category's low seven bits, 1 to 5 unchanged, anything else 0.
int CategoriaParaInt(quint8 Categoria);
// 1 to 4 unchanged, anything else 0.
quint8 IntParaTipo(int Valor);

// A new stamp for a user row: 32 hex digits from the system's secure source.
QString NovoSeloUsuario();

// Types 1 and 3 log on to the program.
inline bool TipoLogon(int Tipo) { return Tipo == 1 || Tipo == 3; }
// Types 1, 2 and 4 punch the time clock.
inline bool TipoPonto(int Tipo) { return Tipo == 1 || Tipo == 2 || Tipo == 4; }
