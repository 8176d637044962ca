# Types of what fetch_vienna returns and raises.
from typing import Optional, Sequence, Tuple

class ViennaFiles(Tuple[str, ...]):
    orography: Optional[str]
    def __new__(cls, paths: Sequence[str] = ..., orography: Optional[str] = ...) -> "ViennaFiles": ...

class ViennaFetchError(OSError):
    url: Optional[str]
    path: Optional[str]
    status: Optional[int]
    def __init__(
        self, message: str, *, url: Optional[str] = ..., path: Optional[str] = ...,
        status: Optional[int] = ...
    ) -> None: ...
