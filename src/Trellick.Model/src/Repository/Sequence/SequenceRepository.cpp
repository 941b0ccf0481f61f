/*
 * Sets up the SQLite tables for sequences, their tracks and items, and requests, and makes the
 * matching empty records. Opening the repository leads through OnOpen to CreateTable, which runs
 * the fixed list of statements against the database it is given. Record creation is separate from
 * that: OnCreateRepositoryData maps a record type to a new object and touches no table. The class
 * keeps no state of its own between these calls.
 */
#include "Repository/Sequence/SequenceRepository.h"

#include "Repository/Sequence/SequenceData.h"
#include "Repository/Sequence/SequenceVideoTrackData.h"
#include "Repository/Sequence/SequenceVideoItemData.h"
#include "Repository/Sequence/SequenceAudioTrackData.h"
#include "Repository/Sequence/SequenceAudioItemData.h"
#include "Repository/Sequence/RequestData.h"
#include "appfw/db/IDatabase.h"

namespace Trellick::Model::Repository {

namespace {

// One entry per table: adjacent literals join into one statement, and only the comma after a
// closing parenthesis outside the quotes starts the next. Parents stand before the tables that
// refer to them, Sequence before the tracks and each track table before its items. IF NOT EXISTS
// leaves a table that is already there as it is, so a column added here does not reach existing
// databases. The cascades from sequence to track to item work only while SQLite's foreign key
// enforcement is on; Request has no such constraint, so its rows outlive their sequence.
const char* const CreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS Management(Name\t\tNVARCHAR(64)\tDEFAULT '',"
    "Version\tNVARCHAR(32)\tDEFAULT '')",
    "CREATE TABLE IF NOT EXISTS Sequence(Id\t\t\t\t\tINTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "Name\t \t\t\tNVARCHAR(260) NOT NULL UNIQUE,Title\t\t\t\tNVARCHAR(128) NOT NULL,"
    "TimeBaseVal\t\tINTEGER\t\t\tDEFAULT\t0,TimeBaseScale\t\tINTEGER\t\t\tDEFAULT 0,"
    "Duration\t\t\tBIGINT\t\t\tDEFAULT 0,"
    "ModifyDateAndTime\tDATETIME\t\tDEFAULT (DATETIME('now', 'localtime')),"
    "AssetPath\t\t\tNVARCHAR(260)\tDEFAULT '',AssetPathType\t\tTINYINT\t\t\tDEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS VideoTrack(Id\t\t\t\tINTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "SequenceID\t\tBIGINT\t\tDEFAULT 0,cIndex\t\t\tSMALLINT\tDEFAULT 0,"
    "CONSTRAINT fk_SequenceID FOREIGN KEY (SequenceID)REFERENCES Sequence(Id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS VideoItem(Id\t\t\t\t\t\tINTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "TrackID\t\t\t\tBIGINT\t\t\tDEFAULT 0,SourceName\t\t\t\tNVARCHAR(260)\tDEFAULT '',"
    "cIndex\t\t\t\t\tSMALLINT\t\tDEFAULT 0,SequenceStartPosition\tBIGINT\t\t\tDEFAULT 0,"
    "SequenceEndPosition\tBIGINT\t\t\tDEFAULT 0,ClipInPosition\t\t\tBIGINT\t\t\tDEFAULT 0,"
    "ClipOutPosition\t\tBIGINT\t\t\tDEFAULT 0,TimeBaseVal\t\t\tINTEGER\t\t\tDEFAULT 0,"
    "TimeBaseScale\t\t\tINTEGER\t\t\tDEFAULT 0,ProxyType\t\t\t\tTINYINT\t\t\tDEFAULT 0,"
    "ProxyID\t\t\t\tBIGINT\t\t\tDEFAULT 0,RequestID\t\t\t\tBIGINT\t\t\tDEFAULT 0,HiResID\t\t\t\tBIGINT\t\t\tDEFAULT 0,"
    "HiResClipInPosition\tBIGINT\t\t\tDEFAULT 0,HiResClipOutPosition\tBIGINT\t\t\tDEFAULT 0,"
    "CONSTRAINT fk_vTrackID FOREIGN KEY (TrackID)REFERENCES VideoTrack(Id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS AudioTrack(Id\t\t\t\tINTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "SequenceID\t\tBIGINT\t\tDEFAULT 0,cIndex\t\t\tSMALLINT\tDEFAULT 0,"
    "CONSTRAINT fk_SequenceID FOREIGN KEY (SequenceID)REFERENCES Sequence(Id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS AudioItem(Id\t\t\t\t\t\tINTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "TrackID\t\t\t\tBIGINT\t\t\t DEFAULT 0,SourceName\t\t\t\tNVARCHAR(260)\tDEFAULT '',"
    "cIndex\t\t\t\t\tSMALLINT\t\tDEFAULT 0,SequenceStartPosition\tBIGINT\t\t\tDEFAULT 0,"
    "SequenceEndPosition\tBIGINT\t\t\tDEFAULT 0,ClipInPosition\t\t\tBIGINT\t\t\tDEFAULT 0,"
    "ClipOutPosition\t\tBIGINT\t\t\tDEFAULT 0,TimeBaseVal\t\t\tINTEGER\t\t\tDEFAULT 0,"
    "TimeBaseScale\t\t\tINTEGER\t\t\tDEFAULT 0,ProxyType\t\t\t\tTINYINT\t\t\tDEFAULT 0,"
    "ProxyID\t\t\t\tBIGINT\t\t\tDEFAULT 0,RequestID\t\t\t\tBIGINT\t\t\tDEFAULT 0,HiResID\t\t\t\tBIGINT\t\t\tDEFAULT 0,"
    "HiResClipInPosition\tBIGINT\t\t\tDEFAULT 0,HiResClipOutPosition\tBIGINT\t\t\tDEFAULT 0,"
    "CONSTRAINT fk_aTrackID FOREIGN KEY (TrackID)REFERENCES AudioTrack(Id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS Request(Id\t\t\t\tINTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "SequenceID\t\tBIGINT\t\t\tDEFAULT 0,PlayListID\t\tBIGINT\t\t\tDEFAULT 0,State\t\t\tTINYINT\t\t\tDEFAULT 0,"
    "StateMessage\tNVARCHAR(260)\tDEFAULT '',ProgressValue\tBIGINT\t\t\tDEFAULT 0,"
    "ProgressScale\tBIGINT\t\t\tDEFAULT 0,Error\t\t\tNVARCHAR(64)\tDEFAULT '')",
};

} // namespace

SequenceRepository::SequenceRepository() : Repository("SequenceRepository", RepositoryType::Sequence) {}

HRESULT SequenceRepository::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    // The repository's own interface is answered here; other identifiers go on to the base class.
    if (iid == IID_ISequenceRepository)
        return GetInterface(static_cast<ISequenceRepository*>(this), ppOut);
    return Repository::NonDelegatingQueryInterface(iid, ppOut);
}

// Runs the statements in order and returns the first failure, skipping the rest. No transaction is
// opened here, so unless the caller has one, tables made before the failure stay; a later call
// passes over them through IF NOT EXISTS and goes on with the others.
HRESULT SequenceRepository::CreateTable(appfw::db::IDatabase* pDatabase)
{
    for (const char* statement : CreateStatements)
    {
        const HRESULT hr = pDatabase->ExecuteNonQuery(statement, nullptr);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT SequenceRepository::OnOpen(appfw::db::IDatabase* pDatabase)
{
    // Runs at each open, not just the first, and a failed statement becomes the result of OnOpen.
    return CreateTable(pDatabase);
}

// There is nothing to undo, because OnOpen does not keep the database pointer.
HRESULT SequenceRepository::OnClose()
{
    return S_OK;
}

// Makes a new record for each call and keeps no pointer to it, so the caller has to look after its
// lifetime. Each object is first cast to its own record interface, and the return then converts
// that to the IRepositoryData base. A new record type needs a case here as well as its class.
IRepositoryData* SequenceRepository::OnCreateRepositoryData(RepositoryDataType type)
{
    switch (type)
    {
    case RepositoryDataType::SequenceData:
        return static_cast<ISequenceData*>(new SequenceData());
    case RepositoryDataType::SequenceVideoTrackData:
        return static_cast<ISequenceVideoTrackData*>(new SequenceVideoTrackData());
    case RepositoryDataType::SequenceVideoItemData:
        return static_cast<ISequenceVideoItemData*>(new SequenceVideoItemData());
    case RepositoryDataType::SequenceAudioTrackData:
        return static_cast<ISequenceAudioTrackData*>(new SequenceAudioTrackData());
    case RepositoryDataType::SequenceAudioItemData:
        return static_cast<ISequenceAudioItemData*>(new SequenceAudioItemData());
    case RepositoryDataType::RequestData:
        return static_cast<IRequestData*>(new RequestData());
    // Null means that the type is not one of this repository's records.
    default:
        return nullptr;
    }
}

} // namespace Trellick::Model::Repository
