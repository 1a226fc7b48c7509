#pragma once

#include "RaisedError.h"

// The error numbers a host can test for after a call of the design job.
enum enumErrorCodesDesignJob : qint32 {
    DJ_ErrDesignJobDefineDataFieldFailed = interfaceError(6005),
    DJ_ErrDesignJobDefineMandatoryDataFieldFailed = interfaceError(6006),
    DJ_ErrDesignJobInitializationFailed = interfaceError(6007),
    DJ_ErrInvalidState = interfaceError(5001),
    DJ_ErrInvalidTemplate = interfaceError(5502),
    DJ_ErrMultiLanguageSupportUnableToLoadLanguageFile = interfaceError(6701),
    DJ_ErrNotAbleToOpenDocumentDesigner = interfaceError(6002),
    DJ_ErrUnableToLoadTemplate = interfaceError(5503),
};
