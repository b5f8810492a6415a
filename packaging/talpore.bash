# bash completion of talpore and of talpore analyze.
_talpore() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  if [[ ${COMP_WORDS[1]} == analyze ]]; then
    case $prev in
      --loop) mapfile -t COMPREPLY < <(compgen -W "open closed" -- "$cur"); return ;;
      --format) mapfile -t COMPREPLY < <(compgen -W "json csv" -- "$cur"); return ;;
      --locus) mapfile -t COMPREPLY < <(compgen -W "direct: inverse:" -- "$cur"); compopt -o nospace; return ;;
      --out | --charts) mapfile -t COMPREPLY < <(compgen -d -- "$cur"); return ;;
      --num | --den | --gain | --bode | --sine | --duration) return ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "--num --den --gain --loop --report --bode --impulse
      --step --sine --duration --locus --format --out --charts --help" -- "$cur")
    return
  fi
  case $prev in
    --keys) mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return ;;
    --record) mapfile -t COMPREPLY < <(compgen -d -- "$cur"); return ;;
  esac
  if [[ $COMP_CWORD -eq 1 ]]; then
    mapfile -t COMPREPLY < <(compgen -W "analyze --keys --record --version --help" -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -W "--keys --record" -- "$cur")
  fi
}
complete -F _talpore talpore
