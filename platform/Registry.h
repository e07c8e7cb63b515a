#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSettings;

// Stands in for the Windows registry (HKEY_LOCAL_MACHINE) on an INI file.
// A key path such as "\SOFTWARE\Norlit\Vek\Parametros" and a value name map to
// the INI key "SOFTWARE/Norlit/Vek/Parametros/<name>". Paths and names are
// case-insensitive as in the registry: a stored spelling is reused.
//
// Values keep their registry type: integers (REG_DWORD) are stored as
// "dword:<n>", so that reading a text value that holds an integer fails as it
// does on Windows; text is stored as it stands.
class Registry {
public:
    // Uses Registry::defaultFile() unless a file is given.
    explicit Registry(const QString& iniFile = {});
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // $XDG_CONFIG_HOME/Norlit/Vek.ini (default ~/.config).
    static QString defaultFile();
    QString fileName() const;
    // A file that could not be parsed whole is renamed beside itself and the
    // registry goes on with what could be read of it: the name it now has,
    // empty otherwise.
    QString setAsideFile() const { return setAside_; }
    // Why the file cannot be used, empty when it can: a folder or something
    // else that is no file, or a file that could not be read. The registry
    // then reads nothing, keeps its values in memory only, and every sync()
    // throws (requireFile) without touching the path.
    QString unreadable() const { return unreadable_; }
    void requireFile() const;

    bool keyExists(const QString& key) const;
    bool valueExists(const QString& key, const QString& name) const;
    QStringList valueNames(const QString& key) const;
    QStringList subKeys(const QString& key) const;

    // Readers throw VekError when the value is missing or of another type.
    int readInteger(const QString& key, const QString& name) const;
    QString readString(const QString& key, const QString& name) const;
    bool readBool(const QString& key, const QString& name) const;   // value > 0
    QDateTime readDateTime(const QString& key, const QString& name) const; // 8-byte binary
    QByteArray readBinary(const QString& key, const QString& name) const;

    void writeInteger(const QString& key, const QString& name, int value);
    void writeString(const QString& key, const QString& name, const QString& value);
    void writeBool(const QString& key, const QString& name, bool value); // 1 or 0
    void writeDateTime(const QString& key, const QString& name, const QDateTime& value);
    void writeBinary(const QString& key, const QString& name, const QByteArray& value);

    void deleteValue(const QString& key, const QString& name);
    void deleteKey(const QString& key);
    // Flushes to disk; throws VekError when the file cannot be written.
    void sync();

    // The INI key for a registry key path and value name (exact spelling given).
    static QString mapKey(const QString& key, const QString& name);

    // Delphi TDateTime: days since 1899-12-30 as a double.
    static double toDelphiDateTime(const QDateTime& dt);
    static QDateTime fromDelphiDateTime(double value);

private:
    std::optional<QString> storedKey(const QString& wanted) const;
    QString keyForWrite(const QString& key, const QString& name) const;
    QString storedGroupPrefix(const QString& key) const;
    QString file_;
    std::unique_ptr<QSettings> settings_;
    QString setAside_;
    QString unreadable_;
};
