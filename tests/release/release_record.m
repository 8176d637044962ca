function varargout = release_record (name, varargin)
  % Calls the function NAME with the arguments and as many outputs as asked
  % for, and appends the call to the global release_calls as one line
  %   NAME NLHS ARG... -> OUT...
  % with ARG double:MxN=BITS,... and OUT MxN:BITS,..., BITS the hexadecimal
  % bit pattern of each element (column-major), as the stand-in MEX host
  % replies. A char row (a file name) is written char:1xN'TEXT' and a cell
  % array of char rows cell:MxN{char:...;...}, in the host's notation.
  global release_calls
  [varargout{1:max (1, nargout)}] = feval (name, varargin{:});
  line = sprintf ('%s %d', name, nargout);
  for k = 1:numel (varargin)
    x = varargin{k};
    if ischar (x) && rows (x) == 1
      line = [line ' ' char_argument(x)];
      continue;
    elseif iscellstr (x) && ndims (x) == 2 && all (cellfun (@rows, x(:)) == 1)
      elements = cellfun (@char_argument, x(:)', 'UniformOutput', false);
      line = [line sprintf(' cell:%dx%d{', rows (x), columns (x)) strjoin(elements, ';') '}'];
      continue;
    end
    if ~isa (x, 'double') || issparse (x) || ~isreal (x) || ndims (x) ~= 2
      error ('release_record:argument', ...
             '%s: argument %d is a %s array; the stand-in hosts take full real double matrices, char rows and cell arrays of char rows', ...
             name, k, class (x));
    end
    line = [line ' double:' shape_and_bits(x, '=')];
  end
  line = [line ' ->'];
  for k = 1:numel (varargout)
    line = [line ' ' shape_and_bits(varargout{k}, ':')];
  end
  release_calls{end+1} = line;
end

function text = shape_and_bits (x, separator)
  text = sprintf ('%dx%d', rows (x), columns (x));
  if ~isempty (x)
    bits = cellstr (num2hex (double (x(:))));
    text = [text separator strjoin(bits', ',')];
  end
end

function text = char_argument (x)
  % The stand-in host's char:1xN'TEXT': printable characters as they are,
  % the others (and blank ' % , ; { }) as %XX.
  body = '';
  for c = double (x)
    if c > 32 && c < 127 && ~any (c == double ("'%,;{}"))
      body = [body char(c)];
    else
      body = [body sprintf('%%%02X', c)];
    end
  end
  text = sprintf ("char:1x%d'%s'", numel (x), body);
end
